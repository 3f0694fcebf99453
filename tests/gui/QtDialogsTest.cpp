// The real file dialog: it opens on the requested filter and proposed name, and reports the
// filter selected when it closed.
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/gui/Dialogs.h"

using namespace veskgen;

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void openDialogKeepsFilterAndName() {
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
    request.filterIndex = 2;
    request.proposedName = "net.MPPTXT";
    request.defaultExtension = "VeskS";

    QString shownFilter, shownTitle, shownName;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      shownTitle = dialog->windowTitle();
      shownFilter = dialog->selectedNameFilter();
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) shownName = name->text();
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
    QTimer::singleShot(0, [] {
      if (QWidget* dialog = QApplication::activeModalWidget())
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QtDialogs dialogs;
    QVERIFY(!dialogs.SaveFile(nullptr, request).accepted);
  }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
