// Generate runs, the abort key, closing during a run, and the Retrieve, Export and Est F.Size
// commands through the dialog seam, on the offscreen platform with real widgets.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "MainWindowUnderTest.h"
#include "app/AppState.h"
#include "app/Commands.h"
#include "app/gui/DesktopStart.h"
#include "app/gui/MainWindow.h"
#include "app/gui/UpDown.h"

using namespace veskgen;

class RunAndFilesWindowTest : public QObject, private testing::MainWindowUnderTest {
  Q_OBJECT

 private:
  QTemporaryDir folder;

  std::string Path(const char* name) { return (folder.path() + "/" + name).toStdString(); }

  // A small network: 1,000 nodes, 3,000 relations.
  void Generate(const QString& nodes = "1000") {
    c.Type(SettingsField::NumberOfNodes, nodes);
    c.Type(SettingsField::NumberOfEdges, "3000");
    QTest::mouseClick(c.Generate(), Qt::LeftButton);
  }

  // Runs body inside the run's message pump (once, at the first pump that finds the run in
  // its potential phase), as a key press or a close request would arrive.
  void DuringPotentials(std::function<void()> body) {
    app->model.PumpMessages.Install([this, body, done = false]() mutable {
      if (!done && app->model.flags.potentialsPhase) {
        done = true;
        body();
      }
      QCoreApplication::processEvents();
    });
  }

  void WriteFile(const std::string& path, const char* bytes) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

 private slots:
  void init() {
    QVERIFY(folder.isValid());
    MakeState(true);
    QVERIFY(Open());
  }

  void cleanup() {
    dialogs.confirmAnswer = true;
    Close();
  }

  void generateRunEndToEnd() {
    bool disabledDuringRun = false;
    QString firstLine;
    app->model.PumpMessages.Install([&] {
      if (firstLine.isEmpty()) firstLine = c.ReportLine(1);
      disabledDuringRun =
          !c.Generate()->isEnabled() && !c.Edit(SettingsField::NumberOfNodes)->isEnabled();
      QCoreApplication::processEvents();
    });
    Generate();
    QCOMPARE(firstLine, QString("Generating spanning tree ..."));
    QVERIFY(disabledDuringRun);
    QVERIFY(app->model.TableAvailable());
    for (int line = 1; line <= 4; ++line)
      QCOMPARE(c.ReportLine(line), QString::fromLatin1(app->model.report.lines[line].c_str()));
    QVERIFY(c.ReportLine(1).startsWith("1.000 nodes"));
    QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(),
             QString::number(app->model.result.RelationCount));
    QVERIFY(c.Estimate()->isVisible() && c.Export()->isVisible());
    QVERIFY(c.AllInputsEnabled());
    QVERIFY(window->hasFocus());

    // The actual-weights diagram now stands beside the statistics panel, in white.
    const QImage& image = window->BackingImage();
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x) white = image.pixelColor(x, 250) == Qt::white;
    QVERIFY(white);

    // Est F.Size fills report lines 5 and 6.
    QTest::mouseClick(c.Estimate(), Qt::LeftButton);
    QVERIFY(!c.ReportLine(5).isEmpty());
    QCOMPARE(c.ReportLine(5), QString::fromLatin1(app->model.report.lines[5].c_str()));
  }

  void keyAbortsThePotentialCalculation() {
    DuringPotentials([this] { QTest::keyClick(window.get(), Qt::Key_A); });
    Generate();
    QVERIFY(app->model.flags.potentialsAborted);
    QVERIFY(c.ReportLine(4).contains("; Calc.aborted at "));
    QVERIFY(c.Estimate()->isVisible() && c.Export()->isVisible());
    QVERIFY(c.AllInputsEnabled());
    // Export is refused after an aborted run: no dialog even opens.
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QVERIFY(dialogs.requests.empty());
  }

  void closingDuringARunWaitsForTheRun() {
    DuringPotentials([this] {
      QVERIFY(!window->close());
      QVERIFY(window->isVisible());
    });
    Generate();
    QCOMPARE(dialogs.confirmations.size(), size_t{1});
    QVERIFY(app->model.flags.abortRequested);
    QVERIFY(!window->isVisible());
  }

  void exportThenRetrieveTheSameSettings() {
    Generate();
    const int32_t relations = app->model.settings.NumberOfEdges;
    // The chosen name takes the extension of the filter selected in the dialog.
    dialogs.fileAnswers.push_back({true, Path("net.txt"), 6});
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.requests.back().title, QString("Export data to file"));
    QCOMPARE(dialogs.requests.back().filterIndex, 1);
    QCOMPARE(dialogs.requests.back().proposedName, QString("Actual.Vesk"));
    QCOMPARE(dialogs.requests.back().folder, QString());  // the working directory at first
    QCOMPARE(dialogs.requests.back().filters.size(), 7);
    QCOMPARE(dialogs.requests.back().filters[4], QString("MFW ( plain text file ) (*.MFW)"));
    QCOMPARE(dialogs.requests.back().filters[6],
             QString("RCPSP/max ( ProGen/max schedule file ) (*.sch)"));
    // Each filter carries the extension its names take, which is also its default suffix.
    QCOMPARE(dialogs.requests.back().extensions.size(), dialogs.requests.back().filters.size());
    for (int32_t i = 1; i <= kExportFilterCount; ++i)
      QCOMPARE(dialogs.requests.back().extensions[i - 1], QString(kExportFilters[i].extension));
    QVERIFY(QFile::exists(QString::fromStdString(Path("net.VeskS"))));
    QCOMPARE(window->SaveFilterIndex(), 6);

    dialogs.fileAnswers.push_back({true, Path("net.VeskS"), 3});
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    const FileRequest& open = dialogs.requests.back();
    QCOMPARE(open.title, QString("Retrieve settings from file"));
    QCOMPARE(open.filterIndex, 3);
    QCOMPARE(open.proposedName, QString("net.VeskS"));
    QCOMPARE(QDir(open.folder), QDir(folder.path()));  // where the export wrote
    QVERIFY(dialogs.errors.empty());
    QCOMPARE(c.ReportLine(1), QString("<---   Settings retrieved from file :  net.VeskS"));
    QCOMPARE(c.ReportLine(2), QString("         Use  [Generate]  to rebuild network"));
    QCOMPARE(app->model.settings.NumberOfNodes, 1'000);
    QCOMPARE(app->model.settings.NumberOfEdges, relations);
    QCOMPARE(c.Edit(SettingsField::NumberOfNodes)->text(), QString("1000"));
    QVERIFY(!c.Estimate()->isVisible() && !c.Export()->isVisible());

    // No network after a retrieval: Export does nothing.
    const size_t asked = dialogs.requests.size();
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.requests.size(), asked);
  }

  void retrieveTakesTheSelectedFiltersExtension() {
    WriteFile(Path("net.MPPTXT"),
              "{ Test Settings }\r\nCutUp=4; DistributionType=Normal; DistributionP1=30\r\n"
              "{ Test Report }\r\n");
    dialogs.fileAnswers.push_back({true, Path("net.VeskTXT"), 2});
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QVERIFY(dialogs.errors.empty());
    QCOMPARE(QString::fromStdString(app->model.constants.SettingsFileName),
             QString::fromStdString(Path("net.MPPTXT")));
    QCOMPARE(c.ReportLine(1), QString("<---   Settings retrieved from file :  net.MPPTXT"));
    QCOMPARE(c.Edit(SettingsField::CutUp)->text(), QString("4"));
    QCOMPARE(app->model.distribution.Kind, DistributionKind::Normal);
    QCOMPARE(app->model.distribution.P1, 30);
    // The filter index is kept for the next use, and so is the name.
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QCOMPARE(dialogs.requests.back().filterIndex, 2);
    QCOMPARE(dialogs.requests.back().proposedName, QString("net.MPPTXT"));
  }

  // Spinners follow values that a retrieval sets: an emptied field leaves nodes and edges as
  // they are, instead of stepping from where the spinners stood before.
  void retrievedValuesMoveTheSpinners() {
    UpDown* nodes = c.Spinner(SettingsField::NumberOfNodes);
    while (nodes->Position() < nodes->Highest())
      QTest::mouseClick(nodes->UpButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 2'000'000);
    WriteFile(Path("small.VeskS"),
              "{ Test Settings }\r\nNumberOfNodes=100; NumberOfEdges=2000\r\n{ Test Report }\r\n");
    dialogs.fileAnswers.push_back({true, Path("small.VeskS"), 3});
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QVERIFY(dialogs.errors.empty());
    QCOMPARE(nodes->Position(), 7);
    QCOMPARE(c.Spinner(SettingsField::NumberOfEdges)->Position(), 11);
    for (const SettingsField field : {SettingsField::NumberOfEdges, SettingsField::NumberOfNodes}) {
      c.Type(field, "");
      QCOMPARE(app->model.settings.NumberOfNodes, 100);
      QCOMPARE(app->model.settings.NumberOfEdges, 2'000);
      QCOMPARE(c.Edit(SettingsField::NumberOfEdges)->text(), QString("2000"));
    }
    // The spinners step from the retrieved values.
    QTest::mouseClick(nodes->UpButton(), Qt::LeftButton);
    QCOMPARE(app->model.settings.NumberOfNodes, 200);
  }

  void unreadableFileGoesToTheErrorHandler() {
    c.Type(SettingsField::CutUp, "7");
    dialogs.fileAnswers.push_back({true, Path("missing.VeskS"), 3});
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QCOMPARE(dialogs.errors.size(), size_t{1});
    QVERIFY(dialogs.errors[0].contains("missing.VeskS"));
    QCOMPARE(app->model.settings.CutUp, 0);  // the reset came first
    QVERIFY(window->isVisible());
    // A folder where the command failed is not offered again.
    QTest::mouseClick(c.Retrieve(), Qt::LeftButton);
    QCOMPARE(dialogs.requests.back().folder, QString());
  }

  // The system reports a file that cannot be made in /proc as missing; the message says what
  // is wrong with the folder.
  void exportIntoAFolderThatTakesNoFiles() {
    if (!QDir("/proc").exists()) QSKIP("no /proc here");
    Generate();
    dialogs.fileAnswers.push_back({true, "/proc/net.Vesk", 1});
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.errors.size(), size_t{1});
    QVERIFY2(
        dialogs.errors[0].startsWith("/proc/net.Vesk\nNo file can be created in the folder /proc"),
        qPrintable(dialogs.errors[0]));
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.requests.back().folder, QString());
  }

  void mfwIsRefusedAboveTwoThousandNodes() {
    Generate("2001");
    dialogs.fileAnswers.push_back({true, Path("big.txt"), 5});
    QTest::mouseClick(c.Export(), Qt::LeftButton);
    QCOMPARE(dialogs.informations.size(), size_t{1});
    QCOMPARE(dialogs.informations[0], QString("Not executed! - Data size incompatible with MFW."));
    QCOMPARE(QString::fromStdString(app->model.constants.SettingsFileName),
             QString::fromStdString(Path("big.MFW")));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("big.MFW"))));
  }

  void startUpWithoutMemoryTellsAndEnds() {
    bool ran = false;
    QVERIFY(!StartOrTellNoMemory(
        [&] {
          ran = true;
          throw std::bad_alloc();
        },
        dialogs));
    QVERIFY(ran);
    QCOMPARE(dialogs.errors, std::vector<QString>{QString(kNotEnoughMemory)});
    QVERIFY(StartOrTellNoMemory([] {}, dialogs));
    QCOMPARE(dialogs.errors.size(), size_t{1});
  }

  void commandLineFileAtStartUp() {
    WriteFile(Path("start.veskS"), "{ Test Settings }\r\nCutUp=9\r\n{ Test Report }\r\n");
    window.reset();
    QVERIFY(Open(Path("start.veskS")));
    QCOMPARE(c.Edit(SettingsField::CutUp)->text(), QString("9"));
    QCOMPARE(c.ReportLine(1), QString("<---   Settings retrieved from file :  start.veskS"));
    QCOMPARE(window->OpenFilterIndex(), 3);  // not an exact ".VeskS"
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2"));

    WriteFile(Path("start.MPPTXT"), "{ Test Settings }\r\nCutUp=bad\r\n{ Test Report }\r\n");
    window.reset();
    QVERIFY(Open(Path("start.MPPTXT")));
    QCOMPARE(window->OpenFilterIndex(), 2);
    QCOMPARE(c.ReportLine(1), QString("         Incomplete or failed retrieval of settings"));

    window.reset();
    QVERIFY(Open(Path("absent.VeskS")));
    QCOMPARE(dialogs.errors.size(), size_t{1});
    QCOMPARE(window->windowTitle(), QString("VeskGen - V. 3.2"));
  }
};

QTEST_MAIN(RunAndFilesWindowTest)
#include "RunAndFilesWindowTest.moc"
