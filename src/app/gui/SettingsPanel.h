// The main window's controls: six check boxes, nine edit fields with their captions, eight
// spinners, the four distribution buttons, the four command buttons and the six report
// labels, placed as designed on the window's client area. Its handlers apply the settings
// rules (SettingsInputs, SettingBoxes) to the AppState and show the outcome on the controls;
// the command buttons are only made and placed here, the window wires them. Controls are
// reached by role; their object names are the designed control names (Edit2, UpDown1, ...).
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/AppState.h"
#include "app/SettingsInputs.h"
#include "distributions/WeightDistribution.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace veskgen {

class UpDown;

class SettingsPanel : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<void()> takeFocus;            // away from every input
    std::function<void()> drawSettingsDiagram;  // after a distribution button
  };

  // Makes the controls as children of client; app must outlive the panel.
  SettingsPanel(QWidget& client, AppState& app, Hooks hooks);

  // Sets every control's geometry; lineHeight is that of the window's font.
  void Place(int32_t lineHeight);

  QLineEdit* Edit(SettingsField field) const { return Field(field).edit; }
  // For NumberOfNodes..NoMix; the seed has no spinner.
  UpDown* Spinner(SettingsField field) const { return Field(field).spinner; }
  QCheckBox* Box(SettingBox box) const { return boxes_[static_cast<size_t>(box)]; }
  QPushButton* ShapeButton(DistributionKind kind) const;
  QPushButton* GenerateButton() const { return generate_; }
  QPushButton* RetrieveButton() const { return retrieve_; }
  QPushButton* EstimateButton() const { return estimate_; }
  QPushButton* ExportButton() const { return export_; }
  // Report line 1..6.
  QLabel* ReportLabel(int32_t line) const { return reportLabels_.at(line - 1); }
  bool IsSettingsEdit(const QWidget* widget) const;

  void SetInputsEnabled(bool enabled);
  void SetExportVisible(bool visible);
  // The settings into the edit fields, spinners and check boxes.
  void ShowInputs();
  void ShowBox(SettingBox box);
  void ApplyHints(bool on);
  bool HintsShown() const { return hintsShown_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct FieldControls {
    QLineEdit* edit = nullptr;
    QLabel* caption = nullptr;
    UpDown* spinner = nullptr;
  };

  const FieldControls& Field(SettingsField field) const {
    return fields_[static_cast<size_t>(field)];
  }
  FieldControls& Field(SettingsField field) { return fields_[static_cast<size_t>(field)]; }
  void Hint(QWidget* widget, const char* hint);
  void ShowFields(FieldMask fields);
  void OnEditLeft(SettingsField field);
  void OnBoxToggled(SettingBox box, bool checked);
  void OnSpinner(SettingsField field, bool up);
  void OnShapeButton(void (*shape)(WeightDistribution&));
  void TakeFocus();

  AppState& app_;
  Hooks hooks_;
  std::array<FieldControls, 10> fields_{};      // by SettingsField (1..9)
  std::array<QCheckBox*, 6> boxes_{};           // by SettingBox
  std::array<QPushButton*, 4> shapeButtons_{};  // B, C, F, N from the left
  QPushButton* generate_ = nullptr;
  QPushButton* retrieve_ = nullptr;
  QPushButton* estimate_ = nullptr;
  QPushButton* export_ = nullptr;
  std::array<QLabel*, 6> reportLabels_{};
  std::vector<std::pair<QWidget*, QString>> hints_;
  bool hintsShown_ = false;
};

}  // namespace veskgen
