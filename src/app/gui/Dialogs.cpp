#include "app/gui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include "app/Commands.h"

namespace veskgen {

namespace {

// The name a chosen path takes under a filter's extension.
QString FinalName(const QString& chosen, const QString& extension) {
  const std::string path = QFile::encodeName(chosen).toStdString();
  return QFile::decodeName(
      ChangeExtension(path, QFile::encodeName(extension).toStdString()).c_str());
}

// The graph view stays on top of every other window, so a box that opened merely in front of
// its parent could hide behind it while it takes all input. Every box and dialog stays on top
// too, the newest above the graph view, and takes the focus once it is shown.
void OnTopAndFocused(QDialog& dialog) {
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
}

int RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preset) {
  // The box wraps whatever is wider than its own limit, which can leave a closing "!" or a
  // register's name alone on a line: a one-line question is short, so it stays on one line
  // (its blanks do not break). A closing " !" stays with the word before it in any case.
  QString shown = text;
  if (!shown.contains('\n') && shown.size() <= 100)
    shown.replace(' ', QChar(0xA0));
  else if (shown.endsWith(" !"))
    shown[shown.size() - 2] = QChar(0xA0);
  QMessageBox box(icon, QApplication::applicationName(), shown, buttons, parent);
  box.setDefaultButton(preset);
  OnTopAndFocused(box);
  return box.exec();
}

// Qt's file dialog, with the default suffix taken from the filter selected when it closes and,
// when asked, the overwrite question put about the file the chosen name finally becomes.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const FileRequest& request, Dialogs& dialogs, bool save)
      : QFileDialog(parent, request.title), request_(request), dialogs_(dialogs), save_(save) {
    const int32_t count = static_cast<int32_t>(request.filters.size());
    initialIndex_ =
        request.filterIndex >= 1 && request.filterIndex <= count ? request.filterIndex : 1;
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setNameFilters(request.filters);
    selectNameFilter(request.filters.value(initialIndex_ - 1));
    FollowFilter();
    connect(this, &QFileDialog::filterSelected, this, [this] { FollowFilter(); });
    if (!request.folder.isEmpty() && QFileInfo(request.folder).isDir())
      setDirectory(request.folder);
    selectFile(request.proposedName);
  }

  // 1.. as in the request; the one it opened with when none of its filters is selected.
  int32_t SelectedIndex() const {
    const int32_t index = static_cast<int32_t>(request_.filters.indexOf(selectedNameFilter())) + 1;
    return index >= 1 ? index : initialIndex_;
  }
  QString SelectedExtension() const { return request_.extensions.value(SelectedIndex() - 1); }

  void accept() override {
    FollowFilter();
    const QStringList files = selectedFiles();
    if (save_ && !files.isEmpty() && !QFileInfo(files.first()).isDir()) {
      const QFileInfo final(FinalName(files.first(), SelectedExtension()));
      if (final.exists() &&
          !dialogs_.Confirm(
              this,
              QString("%1 already exists.\nDo you want to replace it?").arg(final.fileName())))
        return;
    }
    QFileDialog::accept();
  }

 private:
  void FollowFilter() {
    QString suffix = SelectedExtension();
    if (suffix.startsWith('.')) suffix.remove(0, 1);
    setDefaultSuffix(suffix);
  }

  const FileRequest& request_;
  Dialogs& dialogs_;
  bool save_;
  int32_t initialIndex_ = 1;
};

FileChoice RunFileDialog(QWidget* parent, const FileRequest& request, Dialogs& dialogs, bool save) {
  FileDialog dialog(parent, request, dialogs, save);
  OnTopAndFocused(dialog);
  FileChoice choice;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return choice;
  choice.accepted = true;
  choice.filterIndex = dialog.SelectedIndex();
  choice.path =
      QFile::encodeName(FinalName(dialog.selectedFiles().first(), dialog.SelectedExtension()))
          .toStdString();
  return choice;
}

}  // namespace

FileChoice QtDialogs::OpenFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, *this, false);
}

FileChoice QtDialogs::SaveFile(QWidget* parent, const FileRequest& request) {
  return RunFileDialog(parent, request, *this, true);
}

bool QtDialogs::Confirm(QWidget* parent, const QString& text) {
  return RunMessageBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                       QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::Inform(QWidget* parent, const QString& text) {
  RunMessageBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  RunMessageBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace veskgen
