// Construction of the main window's widgets: captions, entries, tooltips, fonts and arrangement.
// The compact controls are in compact_widgets.h, the layouts' spacing and the blue captions in
// layout_helpers.h.
// Names are the controls' object names; accessible names come from the captions (a field without
// a caption of its own takes its panel's caption and its row's).
#include <QCoreApplication>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "console/brand.h"
#include "console/list_entries.h"
#include "console/model_input_types.h"
#include "gui/compact_widgets.h"
#include "gui/frm_main.h"
#include "gui/layout_helpers.h"
#include "gui/monitor_view.h"
#include "gui/ui_font.h"
#include "gui/qt_text.h"

namespace tqm {
namespace {

constexpr double kDefaultPt = 14.25;   // every control that names no font of its own
constexpr double kPanelPt = 10.5;     // the device panels' captions and controls
constexpr double kTitlePt = 27.75;
constexpr double kPortCaptionPt = 9;
constexpr double kPortListPt = 10.5;
constexpr double kMonitorPt = 9;
// The content is 656 wide and the root layout keeps a margin of 4 on each side, which leaves 648.
// A monitor of 630 therefore fits, centred with 9 to spare left and right. A value above 648 would
// no longer fit between the margins.
constexpr int kMonitorWidth = 630;
constexpr int kMonitorHeight = 107;
constexpr int kClearWidth = 55;
constexpr int kClearHeight = 22;
// A text of the window in the chosen language (marked for lupdate with QT_TRANSLATE_NOOP).
QString U(const char* zh) { return QCoreApplication::translate("frmMain", zh); }

// The catalogue's entries of a list.
QStringList Entries(Control list) {
  // The order of the catalogue is kept, so until SetListItems replaces the entries, an index in
  // the widget is the same index in ListEntries(list).
  QStringList entries;
  for (const std::string& entry : ListEntries(list)) entries << QString::fromStdString(entry);
  return entries;
}

}  // namespace

// Runs first in the constructor, before ConnectEvents and before core_ exists. It must leave
// behind the buttons, the monitor and the control map that those later steps use without a null
// check: ConnectEvents, for one, connects to the Model and bt lists straight away. Signals raised
// while the widgets are filled here reach no handler of the window, because none is connected yet.
void frmMain::BuildWindow() {
  setObjectName("frmMain");
  setWindowTitle(U(QT_TRANSLATE_NOOP("frmMain", "TQM4820R/P/K 调试软件")) + ' ' + U(brand::kMakerUrl) + ' ' + U(brand::kVersion));
  // CustomizeWindowHint drops the default title bar decorations, so the title, the system menu and
  // the close button have to be asked for one by one. Minimize and maximize buttons are not
  // requested.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(UiFont(kDefaultPt));
  setAccessibleName(windowTitle());
  // A path that starts with ":/" names a resource built into the program. When the icon is not
  // among the resources, the window keeps the default one.
  if (QFile::exists(":/tqm4820/icon.png")) setWindowIcon(QIcon(":/tqm4820/icon.png"));

  // The menu bar sits above the content, which keeps its own fixed size and arrangement: the
  // window is taller by the menu bar's height. The content sits in a frameless scroll area that
  // shows no scroll bar while the window fits the screen (FitToWorkArea).
  content_ = new QWidget;
  content_->setObjectName("content");
  content_->setFixedSize(kWidth, kHeight);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("contentScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  // The scroll area takes ownership of content_, which was created without a parent; the member is
  // a plain pointer for access. The area is left at Qt's default of not resizing its widget, so
  // the content keeps kWidth x kHeight even when the view around it shrinks.
  scroll_->setWidget(content_);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->setMenuBar(BuildMenuBar());
  outer->addWidget(scroll_);
  // FullSize() reads menuBar_, so this must come after BuildMenuBar(). The result is 656 wide and
  // 686 plus the menu bar's preferred height; a bar of 22 would give 708. FitToWorkArea may later
  // replace it with a smaller fixed size.
  setFixedSize(FullSize());

  auto* root = new QVBoxLayout(content_);
  root->setContentsMargins(4, 2, 4, 6);
  root->setSpacing(3);
  root->addWidget(BuildTitle());
  // The three columns have equal stretch and share the width left by margins and gaps: 656 - 2 * 4
  // - 2 * 4 = 640, or about 213 each, as long as no column's contents need more. The row itself
  // has stretch 1 in the root layout, so it takes the height that the title and the monitor leave.
  auto* columns = new QHBoxLayout;
  columns->setSpacing(4);
  columns->addWidget(BuildLeftColumn(), 1);
  columns->addWidget(BuildMiddleColumn(), 1);
  columns->addWidget(BuildRightColumn(), 1);
  root->addLayout(columns, 1);
  root->addWidget(BuildMonitor(), 0, Qt::AlignHCenter);
}

QWidget* frmMain::BuildTitle() {
  auto* title = new QLabel(U(QT_TRANSLATE_NOOP("frmMain", "TQM4820调试软件")));
  title->setObjectName("Label5");
  title->setAccessibleName(title->text());
  title->setFont(UiFont(kTitlePt, true));
  title->setAlignment(Qt::AlignCenter);
  // QLabel draws its text in the WindowText colour. Changing a copy of the label's palette and
  // setting it back leaves the other colours as they were.
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, kCaptionBlue);
  title->setPalette(palette);
  return title;
}

// Links a Control to its widget, which is how the IConsoleView methods find it: for an
// unregistered Control, Text() returns an empty string, ListIndex() returns -1 and the setters do
// nothing. The object name is replaced by ControlName(c), whatever the caller set before.
// Registering the same Control twice would leave the map pointing at the later widget.
void frmMain::Register(Control c, QWidget* widget, const QString& accessibleName) {
  widget->setObjectName(ControlName(c));
  widget->setAccessibleName(accessibleName);
  controls_[c] = widget;
}

// Creates the list as a CaptionList, which the static_casts in BuildPortPanel and
// BuildMiddleColumn depend on. The list has no parent yet; it gets one when a panel's layout takes
// it in.
QComboBox* frmMain::List(Control c, const QString& accessibleName, const char* toolTip) {
  auto* list = new CaptionList;
  // Qt selects the first entry as soon as items are added to an empty combo box, so the selection
  // has to be cleared after this call and not before it.
  list->addItems(Entries(c));
  list->setCurrentIndex(-1);  // a list starts with nothing chosen
  list->setToolTip(U(toolTip));
  Register(c, list, accessibleName);
  return list;
}

// ConnectEvents connects nothing to these fields, so typing in one does not notify the core; the
// text is fetched through Text() when it is wanted. The centred alignment is a default that a
// caller may override afterwards, as the address field does.
QLineEdit* frmMain::Field(Control c, const QString& accessibleName, const char* initial,
                          const char* toolTip) {
  auto* field = new ValueField(U(initial));
  field->setToolTip(U(toolTip));
  field->setAlignment(Qt::AlignCenter);
  Register(c, field, accessibleName);
  return field;
}

// Makes a new button on each call and files it under its id, so call it once per command.
// ConnectEvents and SetCommandsEnabled both walk commandButtons_: after a second call with the
// same id, the first button would stay visible but would be neither connected nor enabled and
// disabled with the others.
QPushButton* frmMain::CommandButtonFor(CommandId id) {
  const CommandButtonInfo& info = CommandButton(id);
  // The table's texts are translated under its own name.
  const auto command = [](const char* zh) { return QCoreApplication::translate("Command", zh); };
  auto* button = new CaptionButton(command(info.caption));
  button->setObjectName(info.objectName);
  button->setAccessibleName(command(info.accessibleName));
  button->setToolTip(command(info.toolTip));
  button->setAutoDefault(false);
  commandButtons_[id] = button;
  return button;
}

// Port buttons stay out of commandButtons_, so SetCommandsEnabled does not touch them.
// ConnectEvents connects them through their member pointers, and the core can enable them singly
// once Register has given them a Control.
QPushButton* frmMain::PortButton(const char* objectName, const char* caption) {
  auto* button = new CaptionButton(U(caption));
  button->setObjectName(objectName);
  button->setAccessibleName(button->text());
  button->setAutoDefault(false);
  return button;
}

// Takes the untranslated caption, since U() translates it here. lupdate cannot see a literal
// through a variable, so callers have to mark a translatable caption with QT_TRANSLATE_NOOP
// themselves. The result is a CornerPanel, which the cast in BuildLeftColumn relies on.
QGroupBox* frmMain::Panel(const char* objectName, const char* caption) {
  auto* panel = new CornerPanel(U(caption));
  panel->setObjectName(objectName);
  panel->setAccessibleName(panel->title());
  // Widgets inside the panel inherit this font unless they set their own, so it sizes the fields
  // and command buttons as well as the caption.
  panel->setFont(UiFont(kPanelPt));
  return panel;
}

// "设置" left, the field in the middle, "读取" right.
QGroupBox* frmMain::SettingPanel(const char* objectName, const char* caption, QWidget* field,
                                 CommandId write, CommandId read) {
  QGroupBox* panel = Panel(objectName, caption);
  // The layout is created on the panel, so adding a widget to it also makes the panel that
  // widget's parent and owner. The field alone has stretch and takes the width the two buttons
  // leave.
  auto* row = new QHBoxLayout(panel);
  TightLayout(row);
  row->addWidget(CommandButtonFor(write));
  row->addWidget(field, 1);
  row->addWidget(CommandButtonFor(read));
  return panel;
}

// A panel holding one field and nothing else.
QGroupBox* frmMain::FieldPanel(const char* objectName, const char* caption, QWidget* field) {
  QGroupBox* panel = Panel(objectName, caption);
  auto* row = new QHBoxLayout(panel);
  TightLayout(row);
  row->addWidget(field);
  return panel;
}

// The field left, "读取" right.
QGroupBox* frmMain::ReadOnlyPanel(const char* objectName, const char* caption, QWidget* field,
                                  CommandId read) {
  QGroupBox* panel = Panel(objectName, caption);
  auto* row = new QHBoxLayout(panel);
  TightLayout(row);
  row->addWidget(field, 1);
  row->addWidget(CommandButtonFor(read));
  return panel;
}

QGroupBox* frmMain::BuildPortPanel() {
  QGroupBox* panel = Panel("StopBits", QT_TRANSLATE_NOOP("frmMain", "通迅口"));
  // Replaces the size that Panel() has just set. The lists and buttons below choose their own
  // sizes, so a change here mainly affects the caption.
  panel->setFont(UiFont(kPortCaptionPt));
  const QString caption = panel->title();
  QComboBox* port = List(Control::ComboPort, U(QT_TRANSLATE_NOOP("frmMain", "端口 ")) + caption);
  // The cast holds because List() creates a CaptionList. The Forwarding() check is needed because
  // the hook is installed before core_ exists, and the destructor empties core_ while the list is
  // still there.
  static_cast<CaptionList*>(port)->beforePopup = [this] {
    if (Forwarding()) core_->RefreshPortList();
  };
  port->setFont(UiFont(kPortCaptionPt));
  port->setMinimumContentsLength(5);  // "COM16" before any port is listed
  QComboBox* rate = List(Control::Combt, U(QT_TRANSLATE_NOOP("frmMain", "波特率 ")) + caption, QT_TRANSLATE_NOOP("frmMain", "不支持43000"));
  QComboBox* stop = List(Control::StopBit, U(QT_TRANSLATE_NOOP("frmMain", "停止位 ")) + caption, QT_TRANSLATE_NOOP("frmMain", "不支持1.5位"));
  QComboBox* parity = List(Control::Parity, U(QT_TRANSLATE_NOOP("frmMain", "校验 ")) + caption, QT_TRANSLATE_NOOP("frmMain", "不支持43000"));
  for (QComboBox* list : {rate, stop, parity}) list->setFont(UiFont(kPortListPt));

  openButton_ = PortButton("cmdOpenPort", QT_TRANSLATE_NOOP("frmMain", "打开"));
  closeButton_ = PortButton("cmdClosePort", QT_TRANSLATE_NOOP("frmMain", "关闭"));
  for (QPushButton* button : {openButton_, closeButton_}) button->setFont(UiFont(kPortCaptionPt));
  // Registration lets the core reach these buttons through SetEnabled(Control, bool). The clicks
  // do not depend on it, as ConnectEvents uses the member pointers.
  Register(Control::cmdOpenPort, openButton_, openButton_->text());
  Register(Control::cmdClosePort, closeButton_, closeButton_->text());

  scanButton_ = PortButton("Command1", QT_TRANSLATE_NOOP("frmMain", "自动查找"));
  scanButton_->setFont(UiFont(kDefaultPt));
  scanButton_->setToolTip(U(QT_TRANSLATE_NOOP("frmMain", "请先关闭串口")));
  Register(Control::Command1, scanButton_, scanButton_->text());
  // Hidden until the technician asks for it; its place stays reserved so nothing moves then.
  QSizePolicy keepPlace = scanButton_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  scanButton_->setSizePolicy(keepPlace);
  // An explicit hide() outlasts the show() of the window, which leaves children hidden this way
  // alone. Without it the button would appear together with the window.
  scanButton_->hide();

  auto* grid = new QGridLayout(panel);
  TightLayout(grid);
  grid->addWidget(port, 0, 0);
  grid->addWidget(rate, 0, 1);
  grid->addWidget(stop, 0, 2);
  grid->addWidget(closeButton_, 1, 0);
  grid->addWidget(openButton_, 1, 1);
  grid->addWidget(parity, 1, 2);
  grid->addWidget(scanButton_, 2, 0, 1, 3, Qt::AlignLeft);

  showScan_ = new QAction(U(QT_TRANSLATE_NOOP("frmMain", "显示自动查找按钮")), this);
  showScan_->setObjectName("actShowScan");
  showScan_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  showScan_->setShortcutContext(Qt::WindowShortcut);
  // Goes straight to the widget and not through the core, so it needs no Forwarding() check.
  // Triggering the action again when the button is already visible changes nothing.
  connect(showScan_, &QAction::triggered, scanButton_, &QWidget::show);
  addAction(showScan_);  // the shortcut works wherever the focus is in the window
  // The same action is added a second time, to the panel, because ActionsContextMenu builds the
  // right-click menu from the panel's own actions; those of the window would not appear in it.
  panel->addAction(showScan_);
  panel->setContextMenuPolicy(Qt::ActionsContextMenu);
  return panel;
}

QWidget* frmMain::BuildLeftColumn() {
  auto* column = new QWidget;
  QVBoxLayout* layout = Column(column);
  layout->addWidget(BuildPortPanel());
  layout->addWidget(ReadOnlyPanel("fraId", "ID", Field(Control::random_ID, "ID", "", QT_TRANSLATE_NOOP("frmMain", "硬件随机编号")),
                                  CommandId::IdRead));
  layout->addWidget(SettingPanel("fraStationAddress", QT_TRANSLATE_NOOP("frmMain", "站地址设置"),
                                 Field(Control::fhGPRSaddr, U(QT_TRANSLATE_NOOP("frmMain", "站地址设置")), "", "1~254"),
                                 CommandId::AddrWrite, CommandId::AddrRead));
  layout->addWidget(SettingPanel("fraRate", QT_TRANSLATE_NOOP("frmMain", "波特率"),
                                 List(Control::bt, U(QT_TRANSLATE_NOOP("frmMain", "波特率")), QT_TRANSLATE_NOOP("frmMain", "不支持43000 56000")),
                                 CommandId::RateWrite, CommandId::RateRead));
  layout->addWidget(SettingPanel("fraStopBits", QT_TRANSLATE_NOOP("frmMain", "停止位"),
                                 List(Control::usart_stop, U(QT_TRANSLATE_NOOP("frmMain", "停止位")),
                                      QT_TRANSLATE_NOOP("frmMain", "PC端不支持1.5，可使用2.0停止位测试")),
                                 CommandId::StopWrite, CommandId::StopRead));
  layout->addWidget(SettingPanel("fraParity", QT_TRANSLATE_NOOP("frmMain", "校验"),
                                 List(Control::usart_PS, U(QT_TRANSLATE_NOOP("frmMain", "校验"))),
                                 CommandId::ParityWrite, CommandId::ParityRead));
  // SettingPanel returns a plain QGroupBox pointer, but the object comes from Panel() and is a
  // CornerPanel, so the cast is valid. It is needed for SetCorner.
  auto* enable = static_cast<CornerPanel*>(
      SettingPanel("fraChannelEnable", QT_TRANSLATE_NOOP("frmMain", "通道使能"),
                   List(Control::CH_EN, U(QT_TRANSLATE_NOOP("frmMain", "通道使能"))),
                   CommandId::EnableWrite, CommandId::EnableRead));
  QPushButton* all = CommandButtonFor(CommandId::EnableWriteAll);
  // An explicit font, as the button would otherwise take the panel's 10.5 points.
  all->setFont(UiFont(kPortCaptionPt));  // small, on the caption line
  enable->SetCorner(all);
  MakeCaptionBlue(enable);
  layout->addWidget(enable);
  SpreadDown(layout);
  return column;
}

QGroupBox* frmMain::RelayPanel() {
  QGroupBox* panel = Panel("fraRelay", QT_TRANSLATE_NOOP("frmMain", "继电器输出设置"));
  // Appended to the accessible names of the channel label and of each field, so that a bare "上限"
  // is read out together with the panel it belongs to.
  const QString caption = U(" ") + panel->title();
  auto* grid = new QGridLayout(panel);
  TightLayout(grid);
  auto* label = new QLabel(U(QT_TRANSLATE_NOOP("frmMain", "通道选择")));
  label->setObjectName("lblRelayChannel");
  label->setAccessibleName(label->text() + caption);
  grid->addWidget(label, 0, 0);
  grid->addWidget(List(Control::DACch, label->text() + caption), 0, 1, 1, 2);
  // Must follow the List() call above: Widget() looks the control up in controls_, and before
  // registration it would return null and leave the label without a buddy.
  label->setBuddy(Widget(Control::DACch));
  grid->addWidget(CommandButtonFor(CommandId::RelayOn), 1, 0);
  grid->addWidget(CommandButtonFor(CommandId::RelayOff), 1, 2);

  struct RelayRow {
    CommandId write;
    QWidget* field;
    CommandId read;
  };
  // Filling this table already creates and registers the four fields, in the order written; the
  // loop below creates their buttons and places everything. A new row needs an entry here and no
  // change to the loop.
  const RelayRow rows[] = {
      {CommandId::RelayModeWrite,
       List(Control::relay_mode, U(QT_TRANSLATE_NOOP("frmMain", "模式")) + caption),
       CommandId::RelayModeRead},
      {CommandId::RelaySourceWrite, List(Control::DACOUT_Type1, U(QT_TRANSLATE_NOOP("frmMain", "输入源")) + caption),
       CommandId::RelaySourceRead},
      {CommandId::RelayUpperWrite, Field(Control::ADCOUT1_H, U(QT_TRANSLATE_NOOP("frmMain", "上限")) + caption, "", "-3276.8~3276.7"),
       CommandId::RelayUpperRead},
      {CommandId::RelayLowerWrite, Field(Control::ADCOUT1_L, U(QT_TRANSLATE_NOOP("frmMain", "下限")) + caption, "", "-3276.8~3276.7"),
       CommandId::RelayLowerRead},
  };
  // Grid rows 0 and 1 hold the channel choice and the on/off buttons, so the four settings land in
  // rows 2 to 5.
  int line = 2;
  for (const RelayRow& row : rows) {
    grid->addWidget(CommandButtonFor(row.write), line, 0);
    grid->addWidget(row.field, line, 1);
    grid->addWidget(CommandButtonFor(row.read), line, 2);
    ++line;
  }
  grid->setColumnStretch(1, 1);
  return panel;
}

QWidget* frmMain::BuildMiddleColumn() {
  auto* column = new QWidget;
  QVBoxLayout* layout = Column(column);
  QHBoxLayout* top = SideBySide();
  QGroupBox* channel = FieldPanel(
      "fraChannel", QT_TRANSLATE_NOOP("frmMain", "通道选择"),
      List(Control::CHx, U(QT_TRANSLATE_NOOP("frmMain", "通道选择"))));
  MakeCaptionBlue(channel);
  QLineEdit* address = Field(Control::Slaveaddr, U(QT_TRANSLATE_NOOP("frmMain", "地址")), "0", QT_TRANSLATE_NOOP("frmMain", "需要配置的设备的站地址"));
  // Field() centres its text; this overrides it for the address and so has to come after that
  // call.
  address->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  top->addWidget(channel);
  top->addWidget(FieldPanel("fraSlaveaddr", QT_TRANSLATE_NOOP("frmMain", "地址"), address));
  layout->addLayout(top);
  layout->addWidget(RelayPanel());

  QGroupBox* offset = SettingPanel("fraOffset", QT_TRANSLATE_NOOP("frmMain", "偏移值"),
                                   Field(Control::TM_User_revise, U(QT_TRANSLATE_NOOP("frmMain", "偏移值")), "", "1~254"),
                                   CommandId::OffsetWrite, CommandId::OffsetRead);
  MakeCaptionBlue(offset);
  layout->addWidget(offset);
  QComboBox* inputType = List(Control::IN_Type, U(QT_TRANSLATE_NOOP("frmMain", "输入类型")));
  // Wide enough for the longest entry of any model, whichever model fills it.
  QStringList allTypes;
  // Collects the texts of every model, not just the chosen one, so the reserved width does not
  // depend on the model. They are translated first because a translation can be longer or shorter
  // than its source. A text shared by two models is added twice, which does not change the
  // longest.
  for (const ModuleModel& model : ModuleModels()) {
    for (const InputTypeEntry& entry : model.inputTypes) {
      allTypes << QCoreApplication::translate("InputType", entry.text);
    }
  }
  static_cast<CaptionList*>(inputType)->ReserveFor(allTypes);
  layout->addWidget(SettingPanel("fraInputType", QT_TRANSLATE_NOOP("frmMain", "输入类型"), inputType, CommandId::InputTypeWrite,
                                 CommandId::InputTypeRead));
  layout->addWidget(SettingPanel("fraBacklight", QT_TRANSLATE_NOOP("frmMain", "背光"),
                                 List(Control::LED_ON, U(QT_TRANSLATE_NOOP("frmMain", "背光")),
                                      QT_TRANSLATE_NOOP("frmMain", "可设置为物理量或AD值显示")),
                                 CommandId::BacklightWrite, CommandId::BacklightRead));
  SpreadDown(layout);
  return column;
}

QGroupBox* frmMain::TemperaturePanel() {
  QGroupBox* panel = Panel("fraTemperatures", QT_TRANSLATE_NOOP("frmMain", "实时温度"));
  auto* grid = new QGridLayout(panel);
  TightLayout(grid);
  // The two arrays run in parallel: entry i of both belongs to channel i + 1, so they must keep
  // the same order and length. For i = 0 the row gets PT_T1, Ch1Read and the name prefix "CH1 "; i
  // = 5 gives "CH6 " in grid row 5, which is why the button for all temperatures goes in row 6.
  const Control fields[] = {Control::PT_T1, Control::PT_T2, Control::PT_T3,
                            Control::PT_T4, Control::PT_T5, Control::PT_T6};
  const CommandId reads[] = {CommandId::Ch1Read, CommandId::Ch2Read, CommandId::Ch3Read,
                             CommandId::Ch4Read, CommandId::Ch5Read, CommandId::Ch6Read};
  for (int i = 0; i < 6; ++i) {
    const QString channel = QStringLiteral("CH%1 ").arg(i + 1);
    grid->addWidget(Field(fields[i], channel + panel->title(), "0", QT_TRANSLATE_NOOP("frmMain", "实时温度")), i, 0);
    grid->addWidget(CommandButtonFor(reads[i]), i, 1);
  }
  grid->addWidget(CommandButtonFor(CommandId::AllTempsRead), 6, 0, 1, 2);
  return panel;
}

QWidget* frmMain::BuildRightColumn() {
  auto* column = new QWidget;
  QVBoxLayout* layout = Column(column);
  QHBoxLayout* top = SideBySide();
  top->addWidget(CommandButtonFor(CommandId::Restart), 0, Qt::AlignBottom);
  QComboBox* model = List(Control::Model, U(QT_TRANSLATE_NOOP("frmMain", "型号选择")));
  // Must come before the completer and the edit text, because a combo box that is not editable
  // ignores both. It also switches how the view methods treat this list: Text() returns what is
  // typed, and ListIndex() searches for an entry spelled exactly like it.
  model->setEditable(true);
  model->setInsertPolicy(QComboBox::NoInsert);  // typed text is not a new model
  model->setCompleter(nullptr);                 // typed text stays as typed
  // Sets the text without selecting an entry: the current index stays -1, and ListIndex() also
  // gives -1 unless an entry has exactly this text. SetListItems keeps the text when it replaces
  // the entries.
  model->setEditText(QStringLiteral("Combo1"));
  top->addWidget(FieldPanel("fraModel", QT_TRANSLATE_NOOP("frmMain", "型号选择"), model), 1);
  layout->addLayout(top);
  layout->addWidget(TemperaturePanel());
  layout->addWidget(ReadOnlyPanel("fraModuleTemperature", QT_TRANSLATE_NOOP("frmMain", "模块温度"),
                                  Field(Control::NtcTemp, U(QT_TRANSLATE_NOOP("frmMain", "模块温度"))), CommandId::ModuleTempRead));
  // The alignment keeps the button at its own width; without it the layout would be free to
  // stretch it across the column.
  layout->addWidget(CommandButtonFor(CommandId::CommReset), 0, Qt::AlignLeft);
  SpreadDown(layout);
  return column;
}

// Places its two widgets by fixed coordinates, because a layout would not let them overlap. The
// area is 107 + 22 / 2 = 118 high and the monitor starts at y = 11. The button covers y = 0 to 22,
// so its lower half lies on the monitor. The monitor has no text to draw until the constructor
// passes it the core's text with SetSource.
QWidget* frmMain::BuildMonitor() {
  // The CLR button overlaps the monitor's top edge at its right, half above it.
  auto* area = new QWidget;
  area->setObjectName("fraMonitor");
  area->setFixedSize(kMonitorWidth, kMonitorHeight + kClearHeight / 2);
  monitor_ = new MonitorView(area);
  monitor_->setObjectName("txtMonitor");
  monitor_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmMain", "通讯监视")));
  monitor_->setFont(UiFont(kMonitorPt));
  monitor_->setGeometry(0, kClearHeight / 2, kMonitorWidth, kMonitorHeight);
  ConfigureMonitor(*monitor_);

  // Neither a registered Control nor a command button, so SetEnabled and SetCommandsEnabled cannot
  // reach it. ConnectEvents connects it through clearButton_.
  clearButton_ = new CaptionButton(QStringLiteral("CLR"), area);
  clearButton_->setObjectName("Command23");
  clearButton_->setAccessibleName(U(QT_TRANSLATE_NOOP("frmMain", "CLR 清空通讯监视")));
  clearButton_->setAutoDefault(false);
  // Left of the scroll bar, so the scroll arrow stays free.
  const int scrollBar = monitor_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, monitor_);
  // Counts back from the monitor's right edge. With a scroll bar 17 wide, x is 630 - 55 - 17 - 2 =
  // 556, so the button ends at 611, 2 short of the bar that starts at 613.
  clearButton_->setGeometry(kMonitorWidth - kClearWidth - scrollBar - 2, 0, kClearWidth, kClearHeight);
  // The button and the monitor are siblings that overlap, so the button has to be on top to be
  // drawn whole and to receive clicks on its lower half.
  clearButton_->raise();
  return area;
}

}  // namespace tqm
