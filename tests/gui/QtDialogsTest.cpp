// The real file dialog: it opens on the requested filter and proposed name, reports the filter
// selected when it closed, and asks before replacing the file the chosen name finally becomes.
// Every box and dialog opens above a stay-on-top window and takes the focus.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <utility>

#include "app/gui/Dialogs.h"

using namespace veskgen;

namespace {

// The real dialogs with their confirmation answered and recorded.
class AnsweredDialogs : public QtDialogs {
 public:
  // The value Confirm returns. With true, every replace question is answered yes.
  bool answer = true;
  // Every text passed to Confirm, in the order asked. The tests check both the count and the exact
  // wording.
  QStringList questions;
  // Takes the place of the message box, so the file dialog's overwrite question is recorded and
  // answered without a second modal window.
  bool Confirm(QWidget*, const QString& text) override {
    questions << text;
    return answer;
  }
};

// Creates an empty file, or truncates an existing one. A failed QVERIFY here returns only from
// this helper.
void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

// One test object runs all the slots. Files created in its temporary folder stay there for the
// slots that follow.
class QtDialogsTest : public QObject {
  Q_OBJECT

 private:
  // Removed together with its contents when the test object is destroyed.
  QTemporaryDir folder;

  QString Path(const QString& name) { return folder.path() + "/" + name; }

  // The export dialog opened on filter, with typed put into its name field and accepted;
  // a dialog still open after that is cancelled.
  FileChoice Save(AnsweredDialogs& dialogs, int32_t filter, const QString& typed,
                  bool* stayedOpen = nullptr) {
    // filterIndex counts from 1, and filters and extensions are parallel lists. Filter 3 means the
    // ".VeskTXT" entry.
    FileRequest request;
    request.title = "Export data to file";
    request.filters = QStringList{"Vesk ( plain text file ) (*.Vesk)",
                                  "VeskX ( extended plain text file ) (*.VeskX)",
                                  "Tab separated ( Vesk ) text file (*.VeskTXT)"};
    request.extensions = QStringList{".Vesk", ".VeskX", ".VeskTXT"};
    request.filterIndex = filter;
    request.proposedName = Path("proposed");
    // The timer fires only once SaveFile is running the dialog's modal loop, so the active modal
    // widget is the file dialog.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      // Finds the name field by its object name, which only the widget-based QFileDialog has. The
      // QVERIFY fails if it is not there.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name);
      name->setText(typed);
      // accept runs the dialog's own check, which may ask Confirm. If Confirm answers no, the
      // dialog is still visible right afterwards.
      QMetaObject::invokeMethod(dialog, "accept");
      if (stayedOpen) *stayedOpen = dialog->isVisible();
      // Rejecting a dialog that is still open lets SaveFile return instead of waiting for a user.
      if (dialog->isVisible()) dialog->reject();
    });
    return dialogs.SaveFile(nullptr, request);
  }

 private slots:
  void initTestCase() { QVERIFY(folder.isValid()); }

  void overwriteQuestionNamesTheFileThatWillBeWritten() {
    // net.VeskTXT exists, so it triggers a replace question. old.Vesk exists only with a different
    // extension than the one the name will get.
    Touch(Path("net.VeskTXT"));
    Touch(Path("old.Vesk"));
    struct Case {
      int32_t filter;
      const char* typed;
      const char* question;  // about this file, or none
      const char* written;
    };
    // Traced cases: "net" with filter 3 becomes net.VeskTXT, which exists, so it is asked about.
    // "net.txt" also becomes net.VeskTXT and is asked about under that name. "old" becomes
    // old.VeskTXT, which is new. "net" with filter 1 becomes net.Vesk, which is new.
    const Case cases[] = {
        {3, "net", "net.VeskTXT", "net.VeskTXT"},
        {3, "net.txt", "net.VeskTXT", "net.VeskTXT"},  // the extension changes afterwards
        {3, "old", nullptr, "old.VeskTXT"},            // old.Vesk is not touched
        {1, "net", nullptr, "net.Vesk"},
    };
    for (const Case& c : cases) {
      AnsweredDialogs dialogs;
      const FileChoice choice = Save(dialogs, c.filter, c.typed);
      QVERIFY(choice.accepted);
      QCOMPARE(choice.filterIndex, c.filter);
      // The written path is the full path in the temporary folder, with the filter's extension in
      // place of any typed one.
      QCOMPARE(QString::fromStdString(choice.path), Path(c.written));
      if (c.question)
        QCOMPARE(
            dialogs.questions,
            QStringList{QString("%1 already exists.\nDo you want to replace it?").arg(c.question)});
      else
        QVERIFY2(dialogs.questions.isEmpty(), qPrintable(dialogs.questions.join('|')));
    }
  }

  // kept.VeskX exists and filter 2 is ".VeskX", so the question comes up. The answer no keeps the
  // dialog open, and Save then cancels it.
  void answeringNoKeepsTheDialogOpen() {
    Touch(Path("kept.VeskX"));
    AnsweredDialogs dialogs;
    dialogs.answer = false;
    bool stayedOpen = false;
    QVERIFY(!Save(dialogs, 2, "kept", &stayedOpen).accepted);
    QVERIFY(stayedOpen);
    // Exactly one question: the dialog does not ask again on its own.
    QCOMPARE(dialogs.questions.size(), 1);
  }

  void openDialogKeepsFilterAndName() {
    // A folder of its own, so this slot's file does not depend on what the other slots create in
    // the shared one.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chosen = folder.path() + "/net.VeskS";
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    FileRequest request;
    request.title = "Retrieve settings from file";
    request.filters = QStringList{"Tab separated ( Vesk ) text file (*.VeskTXT)",
                                  "Tab separated ( MPP ) text file (*.MPPTXT)",
                                  "VeskS ( settings text file ) (*.VeskS)"};
    request.extensions = QStringList{".VeskTXT", ".MPPTXT", ".VeskS"};
    // Index 2 counted from 1, so the dialog must open on filters[1], the MPPTXT entry.
    request.filterIndex = 2;
    // A bare name without a folder. It must appear unchanged in the name field.
    request.proposedName = "net.MPPTXT";

    QString shownFilter, shownTitle, shownName;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      shownTitle = dialog->windowTitle();
      shownFilter = dialog->selectedNameFilter();
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) shownName = name->text();
      // Selecting the third filter before accepting checks that the choice reports the filter in
      // force at closing (3), not the one it opened on (2).
      dialog->selectNameFilter(request.filters[2]);
      dialog->selectFile(chosen);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QtDialogs dialogs;
    const FileChoice choice = dialogs.OpenFile(nullptr, request);
    QCOMPARE(shownTitle, request.title);
    QCOMPARE(shownFilter, request.filters[1]);
    QCOMPARE(shownName, QString("net.MPPTXT"));
    QVERIFY(choice.accepted);
    QCOMPARE(choice.filterIndex, 3);
    QCOMPARE(QString::fromStdString(choice.path), chosen);
  }

  void cancelReportsNothing() {
    FileRequest request;
    request.filters = QStringList{"Vesk ( plain text file ) (*.Vesk)"};
    // Rejects whatever modal widget is active. This works for any dialog type and needs no
    // extensions in the request.
    QTimer::singleShot(0, [] {
      if (QWidget* dialog = QApplication::activeModalWidget())
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QtDialogs dialogs;
    QVERIFY(!dialogs.SaveFile(nullptr, request).accepted);
  }

  // A one-line question is shown on one line, whatever the box's own width limit; a longer
  // text with lines of its own keeps its closing "!" with the word before it.
  void questionsAreNotBrokenBeforeTheirLastWord() {
    QtDialogs dialogs;
    struct Case {
      QString text;
      int lines;
    };
    // Two long one-line questions and one text with an explicit line break. Each ends in " !".
    const Case cases[] = {
        {"Confirm R E P R O D U C E desktop arrangement stored in register F12 !", 1},
        {"Confirm E X C H A N G E actual desktop arrangement and the one stored in register F11 !",
         1},
        {"first line\nsecond line that ends !", 2},
    };
    for (const Case& c : cases) {
      QString shown;
      int height = 0;
      int lineHeight = 0;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        QVERIFY(label);
        shown = label->text();
        height = label->height();
        lineHeight = label->fontMetrics().lineSpacing();
        box->reject();
      });
      // Blocks until the timer rejects the box. The label text and size are captured first.
      dialogs.Confirm(nullptr, c.text);
      // The space before the final "!" has become a non-breaking space (U+00A0), so the word
      // processor cannot wrap it away from the word before it.
      QVERIFY2(shown.endsWith(QString(QChar(0xA0)) + "!"), qPrintable(shown));
      // Turning the non-breaking spaces back into spaces must give the original text, so nothing
      // else in it was changed.
      QCOMPARE(QString(shown).replace(QChar(0xA0), ' '), c.text);
      // A label shorter than (lines + 1) line spacings cannot have wrapped. One-line texts must be
      // under 2 lines high, the two-line text under 3.
      QVERIFY2(height < (c.lines + 1) * lineHeight, qPrintable(c.text));
    }
  }

  void fileDialogsOpenInTheFolderAsked() {
    QtDialogs dialogs;
    FileRequest request;
    request.filters = QStringList{"Vesk ( plain text file ) (*.Vesk)"};
    request.extensions = QStringList{".Vesk"};
    // The member folder, created by initTestCase, is the folder the dialog is expected to open in.
    request.folder = folder.path();
    QString opened;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      opened = dialog->directory().absolutePath();
      dialog->reject();
    });
    dialogs.OpenFile(nullptr, request);
    // Compared as QDir objects, so two spellings of the same path match.
    QCOMPARE(QDir(opened), QDir(folder.path()));
  }

  // A visible stay-on-top window is active when each box opens. Each box must carry the
  // stay-on-top hint itself and become the active window.
  void everyBoxOpensOnTopAndFocused() {
    QWidget main;
    main.show();
    // Stands for the graph view, which stays on top of the main window.
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    onTop.activateWindow();
    QtDialogs dialogs;
    FileRequest request;
    request.filters = QStringList{"Vesk ( plain text file ) (*.Vesk)"};
    request.extensions = QStringList{".Vesk"};
    // Each entry opens one kind of box modally and returns only after the polling timer rejects
    // it.
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"confirm", [&] { dialogs.Confirm(&main, "Sure?"); }},
        {"inform", [&] { dialogs.Inform(&main, "Note"); }},
        {"error", [&] { dialogs.ShowError(&main, "Failed"); }},
        {"open", [&] { dialogs.OpenFile(&main, request); }},
        {"save", [&] { dialogs.SaveFile(&main, request); }},
    };
    for (const auto& [name, open] : kinds) {
      bool onTopHint = false;
      bool focused = false;
      // Looks every 20 ms, up to 5 s, since a loaded machine may take a while to focus the box.
      QTimer look;
      int looks = 0;
      // Runs inside each box's modal loop. 250 looks at 20 ms give the 5 s limit, after which the
      // box is rejected even if it never got the focus.
      QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Before the box appears, nothing is counted, so the 250 looks start only once a box is
        // there.
        if (!box) return;
        onTopHint = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        focused = QApplication::activeWindow() == box;
        if (focused || ++looks >= 250) box->reject();
      });
      look.start(20);
      open();
      // Stopped so that the next kind begins with a fresh count and no leftover timeout.
      look.stop();
      QVERIFY2(onTopHint, name);
      QVERIFY2(focused, name);
    }
  }
};

// The .moc include is needed because QtDialogsTest is declared with Q_OBJECT in this file.
QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
