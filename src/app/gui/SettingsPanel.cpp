/*
 * Builds the settings controls as children of the main window's client area: check boxes, numeric
 * edits with captions and spinners, command buttons, distribution shape buttons and report labels.
 * All of them are driven by the constant tables below. Each user action is passed to a core
 * function on AppState (SetBoxChecked, LeaveEditField, ClickSpinner or a shape function), and the
 * fields that call reports as changed are shown again from the model. The constructor sets no
 * geometry; Place lays everything out from a line height. Hints are collected once and switched
 * together by ApplyHints, and the hooks let the owner redraw the diagram and take the focus.
 */
#include "app/gui/SettingsPanel.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "app/gui/UpDown.h"

namespace veskgen {

namespace {

// This is the vertical step between edit rows. Starting from kEditTop, the eight fields after the
// seed sit at y = 118, 139, …, 265.
constexpr int32_t kRowHeight = 21;
constexpr int32_t kEditTop = 118;  // Number of Nodes; the other fields follow one row apart
constexpr int32_t kEditLeft = 118;
constexpr int32_t kEditWidth = 62;
constexpr int32_t kCommandWidth = 90;
constexpr int32_t kCommandHeight = 24;
// This is the left edge of the first shape button; the others follow 26 pixels apart.
constexpr int32_t kShapeButtonsLeft = 1230;
constexpr int32_t kShapeButtonsTop = 118;
// Report labels start at this x; the seed edit is narrowed so that it ends 6 pixels before it.
constexpr int32_t kReportLeft = 228;

// Settings text is one byte per character, so Latin-1 maps each byte to exactly one character.
QString Text(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

struct EditControl {
  SettingsField field;
  const char* caption;  // none for the seed, which shows beside its check box
  const char* captionHint;
  const char* hint;
  // This value is passed to setMaxLength; for the seed, 11 leaves room for a sign and ten digits.
  int32_t maxLength;
};

// In the order of the edit numbers, which is the tab order.
constexpr EditControl kEdits[] = {
    {SettingsField::RandomSeed, nullptr, nullptr, "Random Seed Valid range: +/- 2.147.483.647", 11},
    {SettingsField::NumberOfNodes, "Number of Nodes", "Nodes are representing Starts of activities",
     "Valid range: 2 - 2.000.000", 7},
    {SettingsField::NumberOfEdges, "Number of Edges",
     "Edges are representing Start-to-Start relations", "Valid range: 1 - 10.000.000", 8},
    {SettingsField::RateOfNegative, "Rate of Negative", "Positive weights per negative ones",
     "Valid range: 5 - 10.000.000", 8},
    {SettingsField::RangeOfWeight, "Range of Weight",
     "Weights are always considered as lower bounds", "Valid range: 1 - 10.000", 5},
    {SettingsField::Tightening, "Tightening .. [ % ]", "Extra weight on \"Bandits\"",
     "Valid range: 1 - 1.000 [%]", 4},
    {SettingsField::Trunk, "Trunk [%]", "Preset linear string of edges in the \"Spanning Tree\"",
     "Valid range: 0 - 100 [%]", 3},
    {SettingsField::CutUp, "Cut Up", "Cutting \"Trunk\" to equal pieces", "Valid range: 0 - 100",
     3},
    {SettingsField::NoMix, "No Mix [%]", "\"Orderliness\"", "Valid range: 0 - 100 [%]", 3},
};

struct BoxControl {
  SettingBox box;
  const char* name;
  const char* caption;
  const char* hint;
  int32_t row;  // from the top of the window
};

// In the order of the box numbers, which is the tab order.
constexpr BoxControl kBoxes[] = {
    {SettingBox::UpperTriangleCoding, "CheckBox1", " Upper Triangle Coding",
     "Loops are excluded but \"stretchable activities\"", 1},
    {SettingBox::NoNegativeWeights, "CheckBox2", " No Negative Weights",
     "Negative weights may represent maximum-typed relations", 2},
    {SettingBox::ConnectedForSure, "CheckBox3", " Connected For Sure",
     "Generation of a \"Spanning Tree\" included", 3},
    {SettingBox::SingleCriticalPath, "CheckBox4", " Single Critical Path",
     "One single Source and one single Sink allowed", 4},
    {SettingBox::KeepRandomSeed, "CheckBox5", " Keep Random Seed",
     "Fix Random Seed and/or set it manually", 5},
    {SettingBox::GTMSchemeFeatures, "CheckBox6", " GTM Scheme Features",
     "Negative loops of pairs of edges representing \"stretchable activities\"", 0},
};

struct ButtonControl {
  const char* name;
  const char* caption;
  const char* hint;
};

constexpr ButtonControl kGenerate{"Button1", "Generate", "Generate random network"};
constexpr ButtonControl kRetrieve{"Button2", "Retrieve", "Retrieve settings from file"};
constexpr ButtonControl kEstimate{"Button3", "Est F.Size", "Estimate output file size"};
constexpr ButtonControl kExport{"Button4", "Export", "Export data to file"};

struct ShapeControl {
  DistributionKind kind;
  ButtonControl button;
  // A core function that reshapes the weight distribution in place when the button is clicked.
  void (*shape)(WeightDistribution&);
};

// From the left.
constexpr ShapeControl kShapes[] = {
    {DistributionKind::Beta,
     {"Button5", "B", "Set Beta distribution ... (Use the pointer to set P1 and P2 parameters)"},
     ShapeBeta},
    {DistributionKind::Constant,
     {"Button6", "C", "Set Constant distribution ... for weights generation"},
     ShapeConstant},
    {DistributionKind::Fuzzy,
     {"Button7", "F", "Set Fuzzy distribution ... (Use the pointer to set P1 and P2 parameters)"},
     ShapeFuzzy},
    {DistributionKind::Normal,
     {"Button8", "N",
      "Set Normal (Gaussian) distribution ... (Use the pointer to set P1 and P2 parameters)"},
     ShapeNormal},
};

}  // namespace

SettingsPanel::SettingsPanel(QWidget& client, AppState& app, Hooks hooks)
    : QObject(&client), app_(app), hooks_(std::move(hooks)) {
  for (const BoxControl& c : kBoxes) {
    auto* box = new QCheckBox(c.caption, &client);
    box->setObjectName(c.name);
    Hint(box, c.hint);
    const SettingBox role = c.box;
    connect(box, &QCheckBox::toggled, this,
            [this, role](bool checked) { OnBoxToggled(role, checked); });
    // boxes_ is indexed by the SettingBox value, so ShowBox and Box find each box by its role.
    boxes_[static_cast<size_t>(role)] = box;
  }
  // The validator accepts digits only, and one instance is shared by all the edits and owned by
  // the panel. The seed gets no validator, so only it can take a sign.
  const auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
  for (const EditControl& c : kEdits) {
    // The field's enum value gives the edit's object name, Edit followed by that value.
    const int32_t number = static_cast<int32_t>(c.field);
    auto* edit = new QLineEdit(&client);
    edit->setObjectName(QString("Edit%1").arg(number));
    edit->setMaxLength(c.maxLength);
    Hint(edit, c.hint);
    if (c.field != SettingsField::RandomSeed) edit->setValidator(digits);
    // The panel watches each edit, so losing the focus commits its text through eventFilter.
    edit->installEventFilter(this);
    Field(c.field).edit = edit;
    if (c.caption) {
      auto* caption = new QLabel(c.caption, &client);
      caption->setObjectName(QString("Caption%1").arg(number));
      Hint(caption, c.captionHint);
      Field(c.field).caption = caption;
    }
  }
  for (const EditControl& c : kEdits) {
    const int32_t number = SpinnerOf(c.field);
    // Fields for which SpinnerOf gives 0 get no spinner, and their spinner slot stays null.
    if (number == 0) continue;
    auto* spinner = new UpDown(&client);
    spinner->setObjectName(QString("UpDown%1").arg(number));
    const SpinnerLimits limits = SpinnerRange(number);
    spinner->SetRange(limits.lowest, limits.highest);
    // The spinner starts at the position stored for its number in app_.inputs.
    spinner->SetPosition(app_.inputs.position[number]);
    Hint(spinner, limits.coinRange ? "Coin-range pacing" : "Uniform pacing");
    const SettingsField field = c.field;
    connect(spinner, &UpDown::clicked, this, [this, field](bool up) { OnSpinner(field, up); });
    Field(c.field).spinner = spinner;
  }
  const auto makeButton = [&](const ButtonControl& c) {
    auto* button = new QPushButton(c.caption, &client);
    button->setObjectName(c.name);
    Hint(button, c.hint);
    return button;
  };
  generate_ = makeButton(kGenerate);
  retrieve_ = makeButton(kRetrieve);
  estimate_ = makeButton(kEstimate);
  export_ = makeButton(kExport);
  for (size_t i = 0; i < std::size(kShapes); ++i) {
    shapeButtons_[i] = makeButton(kShapes[i].button);
    const auto shape = kShapes[i].shape;
    connect(shapeButtons_[i], &QPushButton::clicked, this, [this, shape] { OnShapeButton(shape); });
  }
  // Estimate and Export start hidden until the owner calls SetExportVisible.
  SetExportVisible(false);
  for (size_t line = 0; line < reportLabels_.size(); ++line) {
    auto* label = new QLabel(&client);
    label->setObjectName(QString("Label%1").arg(line + 6));  // Label6..Label11
    Hint(label, "Report line(s)");
    reportLabels_[line] = label;
  }
  // The seed edit stays hidden until ShowBox finds Keep Random Seed checked.
  Edit(SettingsField::RandomSeed)->setVisible(false);
}

QPushButton* SettingsPanel::ShapeButton(DistributionKind kind) const {
  // Returns null for a kind that has no shape button.
  for (size_t i = 0; i < std::size(kShapes); ++i)
    if (kShapes[i].kind == kind) return shapeButtons_[i];
  return nullptr;
}

void SettingsPanel::Place(int32_t lineHeight) {
  // Boxes stack 18 pixels apart from y = 6, by their row; GTM Scheme Features has row 0 and so
  // sits on top.
  for (const BoxControl& c : kBoxes) Box(c.box)->setGeometry(8, 6 + 18 * c.row, 150, 17);
  // The seed box sits right of the " Keep Random Seed" caption as the font measures it, and
  // ends before the report labels.
  QCheckBox* keep = Box(SettingBox::KeepRandomSeed);
  // The caption width comes from the font and is capped at the 150 set above. For example, a hint
  // of 120 gives seedLeft = max(130, 132) = 132 and a seed width of min(84, 228 - 6 - 132 = 90) =
  // 84.
  const int32_t keepWidth = std::min(150, keep->sizeHint().width());
  keep->resize(keepWidth, keep->height());
  const int32_t seedLeft = std::max(130, 8 + keepWidth + 4);
  Edit(SettingsField::RandomSeed)
      ->setGeometry(seedLeft, 6 + 18 * 5 - 1, std::min(84, kReportLeft - 6 - seedLeft), 19);
  for (size_t line = 0; line < reportLabels_.size(); ++line)
    reportLabels_[line]->setGeometry(kReportLeft, 6 + (lineHeight + 3) * static_cast<int32_t>(line),
                                     990, lineHeight + 2);
  int32_t y = kEditTop;
  for (const EditControl& c : kEdits) {
    // The seed has no caption or spinner here; it was already placed beside its box above.
    if (c.field == SettingsField::RandomSeed) continue;
    const FieldControls& f = Field(c.field);
    f.caption->setGeometry(8, y, kEditLeft - 10, 19);
    f.edit->setGeometry(kEditLeft, y, kEditWidth, 19);
    f.spinner->setGeometry(kEditLeft + kEditWidth, y, 15, 19);
    y += kRowHeight;
  }
  int32_t x = kShapeButtonsLeft;
  for (QPushButton* button : shapeButtons_) {
    button->setGeometry(x, kShapeButtonsTop, 23, 20);
    x += 26;
  }

  // The table starts below the Export button; keep it clear of the panels beside the inputs,
  // which reach 19 text lines below the legend's top (the edges field's top - 8).
  const int32_t commandsTop = y + 8;
  const int32_t panelsBottom = Edit(SettingsField::NumberOfEdges)->y() - 8 + 19 * lineHeight + 1;
  // Export goes either just under Generate or low enough to line up with the panels' bottom,
  // whichever is lower. With eight rows, y ends at 286 and commandsTop is 294. A line height of 15
  // gives panelsBottom = 139 - 8 + 285 + 1 = 417, so exportTop = max(322, 391) = 391.
  const int32_t exportTop =
      std::max(commandsTop + kCommandHeight + 4, panelsBottom + 6 - kCommandHeight - 8);
  generate_->setGeometry(8, commandsTop, kCommandWidth, kCommandHeight);
  retrieve_->setGeometry(8 + kCommandWidth + 6, commandsTop, kCommandWidth, kCommandHeight);
  export_->setGeometry(8, exportTop, kCommandWidth, kCommandHeight);
  estimate_->setGeometry(8 + kCommandWidth + 6, exportTop, kCommandWidth, kCommandHeight);
}

bool SettingsPanel::IsSettingsEdit(const QWidget* widget) const {
  // A null widget is never a settings edit; the seed edit does count as one.
  return widget && std::any_of(fields_.begin(), fields_.end(),
                               [widget](const FieldControls& f) { return f.edit == widget; });
}

void SettingsPanel::Hint(QWidget* widget, const char* hint) {
  // Widgets without a hint are not recorded, so ApplyHints leaves their tooltip untouched.
  if (hint) hints_.emplace_back(widget, QString::fromLatin1(hint));
}

void SettingsPanel::ApplyHints(bool on) {
  // Turning hints off sets an empty tooltip on each recorded widget.
  for (auto& [widget, hint] : hints_) widget->setToolTip(on ? hint : QString());
  hintsShown_ = on;
}

void SettingsPanel::SetInputsEnabled(bool enabled) {
  for (QCheckBox* box : boxes_) box->setEnabled(enabled);
  for (const FieldControls& f : fields_) {
    // A field's edit or spinner slot may be null, so each one is checked before use.
    if (f.edit) f.edit->setEnabled(enabled);
    if (f.spinner) f.spinner->setEnabled(enabled);
  }
  for (QPushButton* button : {generate_, retrieve_, estimate_, export_})
    button->setEnabled(enabled);
  for (QPushButton* button : shapeButtons_) button->setEnabled(enabled);
}

void SettingsPanel::SetExportVisible(bool visible) {
  estimate_->setVisible(visible);
  export_->setVisible(visible);
}

void SettingsPanel::ShowFields(FieldMask fields) {
  for (const EditControl& c : kEdits) {
    // Only fields whose bit is set are refreshed, from the model's settings and the stored spinner
    // positions.
    if (!(fields & Bit(c.field))) continue;
    const FieldControls& f = Field(c.field);
    f.edit->setText(Text(FieldText(app_.model.settings, c.field)));
    if (f.spinner) f.spinner->SetPosition(app_.inputs.position[SpinnerOf(c.field)]);
  }
}

void SettingsPanel::ShowInputs() {
  // This runs before ShowFields, so the spinner positions it reads from app_.inputs are the ones
  // ShowSpinnerPositions leaves there.
  ShowSpinnerPositions(app_.model.settings, app_.inputs);
  ShowFields(kAllFields);
  for (const BoxControl& c : kBoxes) ShowBox(c.box);
}

void SettingsPanel::ShowBox(SettingBox role) {
  QCheckBox* box = Box(role);
  if (!box) return;
  const bool checked = app_.boxes[role];
  if (box->isChecked() != checked) {
    // Blocking signals stops setChecked from firing toggled and re-entering OnBoxToggled.
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
  }
  if (role == SettingBox::KeepRandomSeed) {
    QLineEdit* seed = Edit(SettingsField::RandomSeed);
    // The seed text is refreshed whenever the keep box is shown, and the edit is visible only
    // while that box is checked.
    seed->setText(Text(FieldText(app_.model.settings, SettingsField::RandomSeed)));
    seed->setVisible(checked);
  }
}

bool SettingsPanel::eventFilter(QObject* watched, QEvent* event) {
  // A focus change that stays inside the field (another window, a popup) is no leave.
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (const EditControl& c : kEdits) {
        if (watched == Field(c.field).edit) {
          OnEditLeft(c.field);
          break;
        }
      }
    }
  }
  // The event is never consumed, so the edit still handles its own focus loss.
  return QObject::eventFilter(watched, event);
}

void SettingsPanel::OnEditLeft(SettingsField field) {
  const std::string text = Edit(field)->text().toLatin1().toStdString();
  // This is read before the leave, since committing the field can uncheck Keep Random Seed.
  const bool seedKept = app_.boxes[SettingBox::KeepRandomSeed];
  // LeaveEditField returns the fields it changed, and only those are shown again.
  ShowFields(LeaveEditField(app_.model, app_.inputs, app_.boxes, field, text));
  // The unchecked box's click takes the focus like any click on it.
  if (seedKept && !app_.boxes[SettingBox::KeepRandomSeed]) TakeFocus();
}

void SettingsPanel::OnBoxToggled(SettingBox box, bool checked) {
  // The core updates the boxes and settings first. ShowBox then syncs the widget to them, which
  // also shows or hides the seed edit.
  SetBoxChecked(app_.boxes, app_.model.settings, box, checked);
  ShowBox(box);
  // Every box except GTM Scheme Features hands the focus to the owner after a toggle.
  if (box != SettingBox::GTMSchemeFeatures) TakeFocus();
}

void SettingsPanel::OnSpinner(SettingsField field, bool up) {
  // ClickSpinner returns the fields it changed, and those are all shown again.
  ShowFields(ClickSpinner(app_.model.settings, app_.inputs, SpinnerOf(field), up));
}

void SettingsPanel::OnShapeButton(void (*shape)(WeightDistribution&)) {
  shape(app_.model.distribution);
  // The diagram is redrawn only if the owner set the hook; the focus then goes back to the owner.
  if (hooks_.drawSettingsDiagram) hooks_.drawSettingsDiagram();
  TakeFocus();
}

void SettingsPanel::TakeFocus() {
  // Does nothing when no takeFocus hook was given.
  if (hooks_.takeFocus) hooks_.takeFocus();
}

}  // namespace veskgen
