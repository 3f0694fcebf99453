// The dialogs of the main window behind one small interface, so that tests can answer them:
// open and save file dialogs (title, filters, kept filter index, default extension, overwrite
// confirmation), a Yes/No confirmation, an information box and the general error box.
// A chosen file name takes the extension of the filter selected when the dialog closes; the
// default extension follows the selected filter, and the save dialog's overwrite question
// names and checks that final file.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

class QWidget;

namespace veskgen {

struct FileRequest {
  QString title;
  // Filter k (1..) is entry k - 1 of both lists: "description (pattern)", and the extension
  // (with its dot) that a name chosen under it takes.
  QStringList filters;
  QStringList extensions;
  int32_t filterIndex = 1;
  QString proposedName;
  QString folder;  // where the dialog opens; empty: the working directory
};

struct FileChoice {
  bool accepted = false;
  std::string path;  // the final name, as the file system names it (local 8-bit)
  int32_t filterIndex = 1;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual FileChoice OpenFile(QWidget* parent, const FileRequest& request) = 0;
  // Asks before the final name replaces an existing file.
  virtual FileChoice SaveFile(QWidget* parent, const FileRequest& request) = 0;
  // Yes and No; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& text) = 0;
  virtual void Inform(QWidget* parent, const QString& text) = 0;
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The real dialogs: Qt's own file dialog (so the filter index is kept) and message boxes.
// The save dialog asks its overwrite question through Confirm.
class QtDialogs : public Dialogs {
 public:
  FileChoice OpenFile(QWidget* parent, const FileRequest& request) override;
  FileChoice SaveFile(QWidget* parent, const FileRequest& request) override;
  bool Confirm(QWidget* parent, const QString& text) override;
  void Inform(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
};

}  // namespace veskgen
