// An export that runs out of room, through the desktop program's Export command: the previous
// file stays byte for byte, no temporary file is left, and the message box names the file.
// The room runs out on a small tmpfs where this process may mount one (as root); elsewhere a
// file size limit makes the write fail part way instead.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "MainWindowUnderTest.h"
#include "app/AppState.h"
#include "app/gui/MainWindow.h"
#include "distributions/WeightDistribution.h"

using namespace veskgen;

class ExportFaultsWindowTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  QTemporaryDir folder;
  QString full;  // where an export runs out of room
  bool mounted = false;
  rlimit savedLimit{};
  sighandler_t savedHandler = SIG_DFL;

  QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }

 private slots:
  void init() {
    QVERIFY(folder.isValid());
    full = folder.path() + "/full";
    QVERIFY(QDir().mkdir(full));
    mounted = ::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted) {
      qInfo("no tmpfs (%s): a file size limit stands in for the full disk", strerror(errno));
      ::getrlimit(RLIMIT_FSIZE, &savedLimit);
      savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    }
    MakeState(false);
    QVERIFY(Open());
  }

  void cleanup() {
    Close();
    if (mounted) {
      ::umount2(QFile::encodeName(full).constData(), MNT_DETACH);
    } else {
      ::setrlimit(RLIMIT_FSIZE, &savedLimit);
      ::signal(SIGXFSZ, savedHandler);
    }
  }

  void fullDiskKeepsThePreviousFileAndTheMessageNamesIt() {
    c.Type(SettingsField::NumberOfNodes, "3000");
    c.Type(SettingsField::NumberOfEdges, "9000");
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
    QVERIFY(app->model.TableAvailable());

    const QString path = full + "/net.VeskX";
    const QByteArray previous = "the previous export\r\n";
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(previous);
    }
    if (!mounted) {
      rlimit limit = savedLimit;
      limit.rlim_cur = 64 * 1024;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    dialogs.fileAnswers.push_back({true, QFile::encodeName(path).toStdString(), 2});
    QTest::mouseClick(c.Export(), Qt::LeftButton);

    QCOMPARE(dialogs.errors.size(), size_t{1});
    QVERIFY2(dialogs.errors[0].contains(path), qPrintable(dialogs.errors[0]));
    QVERIFY2(dialogs.errors[0].contains(mounted ? "No space left on device" : "File too large"),
             qPrintable(dialogs.errors[0]));
    QCOMPARE(Read(path), previous);
    QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"net.VeskX"});
    QVERIFY(window->isVisible());
  }
};

QTEST_MAIN(ExportFaultsWindowTest)
#include "ExportFaultsWindowTest.moc"
