// Finders for the main window's controls by role, for widget tests. They look the controls up
// by their object names (the designed control names), so a test also shows that each name
// belongs to the control it should.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QtGlobal>

#include "app/SettingsCascade.h"
#include "app/SettingsInputs.h"
#include "app/gui/UpDown.h"
#include "distributions/WeightDistribution.h"

namespace veskgen::testing {

class MainWindowControls {
 public:
  explicit MainWindowControls(QWidget* window = nullptr) : window_(window) {}

  QLineEdit* Edit(SettingsField field) const {
    return Find<QLineEdit>(QString("Edit%1").arg(static_cast<int>(field)));
  }
  UpDown* Spinner(SettingsField field) const {
    return Find<UpDown>(QString("UpDown%1").arg(SpinnerOf(field)));
  }
  QCheckBox* Box(SettingBox box) const {
    return Find<QCheckBox>(QString("CheckBox%1").arg(static_cast<int>(box) + 1));
  }
  QPushButton* Generate() const { return Find<QPushButton>("Button1"); }
  QPushButton* Retrieve() const { return Find<QPushButton>("Button2"); }
  QPushButton* Estimate() const { return Find<QPushButton>("Button3"); }
  QPushButton* Export() const { return Find<QPushButton>("Button4"); }
  QPushButton* Shape(DistributionKind kind) const {
    switch (kind) {
      case DistributionKind::Beta:
        return Find<QPushButton>("Button5");
      case DistributionKind::Constant:
        return Find<QPushButton>("Button6");
      case DistributionKind::Fuzzy:
        return Find<QPushButton>("Button7");
      default:
        return Find<QPushButton>("Button8");
    }
  }
  // Report line 1..6.
  QLabel* ReportLabel(int line) const { return Find<QLabel>(QString("Label%1").arg(line + 5)); }
  QString ReportLine(int line) const { return ReportLabel(line)->text(); }

  // Every input a run disables: the check boxes, edit fields, spinners and buttons.
  bool AllInputsEnabled() const {
    for (QWidget* input : window_->findChildren<QWidget*>()) {
      const QString name = input->objectName();
      const bool isInput = name.startsWith("CheckBox") || name.startsWith("Edit") ||
                           name.startsWith("UpDown") || name.startsWith("Button");
      if (isInput && !input->isEnabled()) return false;
    }
    return true;
  }

  // Puts text into the field and moves the focus away, which runs its check.
  void Type(SettingsField field, const QString& text) const {
    QLineEdit* edit = Edit(field);
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(text);
    window_->setFocus(Qt::MouseFocusReason);
  }

 private:
  template <typename T>
  T* Find(const QString& name) const {
    T* child = window_->findChild<T*>(name);
    if (!child) qFatal("no control %s", qPrintable(name));
    return child;
  }

  QWidget* window_;
};

}  // namespace veskgen::testing
