#include "app/gui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace veskgen {

namespace {

FileChoice RunFileDialog(QWidget* parent, const FileRequest& request, bool save) {
  QFileDialog dialog(parent, request.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  const int32_t index = request.filterIndex >= 1 && request.filterIndex <= request.filters.size()
                            ? request.filterIndex
                            : 1;
  dialog.selectNameFilter(request.filters.value(index - 1));
  dialog.setDefaultSuffix(request.defaultExtension);
  dialog.selectFile(request.proposedName);
  FileChoice choice;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
  choice.accepted = true;
  choice.path = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
  choice.filterIndex =
      static_cast<int32_t>(request.filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1) choice.filterIndex = index;
  return choice;
}

}  // namespace

FileChoice QtDialogs::OpenFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, false);
}

FileChoice QtDialogs::SaveFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, true);
}

bool QtDialogs::Confirm(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QApplication::applicationName(), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::Inform(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

}  // namespace veskgen
