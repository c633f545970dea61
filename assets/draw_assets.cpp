// Draws the tool's two pictures: the splash (800 x 641) and the window icon (256 x 256), and the
// icon once more as a Windows icon file for the Windows program's resources.
// The PNGs next to this file are its output and are checked in, so a build needs neither this
// program nor a font; run the `tqm_assets_redraw` target after changing a drawing here.
//
//   draw_assets <output folder>
#include <QColor>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSplashWidth = 800;
constexpr int kSplashHeight = 641;
constexpr int kIconSize = 256;
// Sets how many marks the module carries and how many probes stand beside it. The splash's
// subtitle spells out its own "6-channel", so changing this number means changing that text too.
constexpr int kChannels = 6;

const QColor kNight(0x0b, 0x1f, 0x3a);
const QColor kDeepBlue(0x12, 0x3a, 0x6b);
// Alpha 90 of 255 lets the gradient show through the grid.
const QColor kGridLine(0x2e, 0x5a, 0x8f, 90);
const QColor kHousing(0xe9, 0xed, 0xf1);
const QColor kHousingEdge(0x5b, 0x67, 0x73);
const QColor kTerminal(0x2f, 0x7d, 0x4f);
const QColor kScrew(0xb8, 0xbf, 0xc6);
const QColor kDisplay(0x16, 0x2a, 0x1e);
const QColor kDisplayText(0x7c, 0xf0, 0xa8);
const QColor kChannelOn(0x2e, 0xcc, 0x71);
const QColor kAccent(0xf3, 0x9c, 0x12);

// Sizes are in pixels, not points, so the layout does not depend on the image's resolution
// setting. They have to be above 0, which Qt requires of a pixel size.
QFont Sans(int pixelSize, int weight = QFont::Normal) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

// The grid counts from 0 to the area's width and height, not from its corner, so `area` has to
// start at the origin. For 800 x 641 the last horizontal line lies at 640.
void DrawBlueprintBackground(QPainter& p, const QRectF& area) {
  QLinearGradient sky(area.topLeft(), area.bottomRight());
  sky.setColorAt(0.0, kNight);
  sky.setColorAt(1.0, kDeepBlue);
  p.fillRect(area, sky);
  p.setPen(QPen(kGridLine, 1));
  for (int x = 0; x <= area.width(); x += 20) p.drawLine(QPointF(x, 0), QPointF(x, area.height()));
  for (int y = 0; y <= area.height(); y += 20) p.drawLine(QPointF(0, y), QPointF(area.width(), y));
}

// The largest bold font of `family` whose rendering of `text` fits in `box`.
QFont FittingFont(const QString& family, const QString& text, const QRectF& box) {
  QFont font(family);
  font.setWeight(QFont::Bold);
  // Tries sizes downwards from the box height and stops at the first that is narrow enough. The
  // splash's eight-character reading has 168.8 px, about 21 px a character, so it ends well below
  // the starting 68. If none fits, the font stays at 7, the last size tried; a box under 7 px high
  // leaves the font's default size.
  for (int pixels = static_cast<int>(box.height()); pixels > 6; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetricsF(font).horizontalAdvance(text) <= box.width()) break;
  }
  return font;
}

// One terminal block row: a green strip with a screw per contact.
void DrawTerminalRow(QPainter& p, const QRectF& strip, int contacts) {
  p.setPen(QPen(kHousingEdge, 1.5));
  p.setBrush(kTerminal);
  p.drawRoundedRect(strip, 3, 3);
  const double pitch = strip.width() / contacts;
  // The smaller of pitch and strip height decides, so the screws neither touch each other nor
  // leave the strip. On the splash the pitch 264 / 12 = 22 is below the height 41.8, which gives
  // 0.3 * 22 = 6.6.
  const double radius = std::min(pitch, strip.height()) * 0.3;
  for (int i = 0; i < contacts; ++i) {
    const QPointF centre(strip.left() + pitch * (i + 0.5), strip.center().y());
    p.setBrush(kScrew);
    p.drawEllipse(centre, radius, radius);
    // The screw's slot reaches 0.7 of the radius to each side, so it ends inside the head.
    p.drawLine(centre - QPointF(radius * 0.7, 0), centre + QPointF(radius * 0.7, 0));
  }
}

// Six channel marks: a lit dot with its label under it.
void DrawChannelMarks(QPainter& p, const QRectF& row, bool withLabels) {
  const double pitch = row.width() / kChannels;
  // On the splash the row is 264 x 76: the pitch is 44, and 0.22 * 44 = 9.68 wins over 0.22 * 76 =
  // 16.72.
  const double radius = std::min(pitch * 0.22, row.height() * 0.22);
  for (int ch = 0; ch < kChannels; ++ch) {
    const QPointF centre(row.left() + pitch * (ch + 0.5), row.top() + radius * 1.6);
    p.setPen(QPen(kHousingEdge, 1));
    p.setBrush(kChannelOn);
    p.drawEllipse(centre, radius, radius);
    if (!withLabels) continue;
    p.setPen(kHousingEdge);
    p.setFont(Sans(static_cast<int>(radius * 1.5), QFont::Bold));
    // One pitch wide, so neighbouring labels do not overlap. It ends 1.6 + 1.4 + 2.4 = 5.4 radii
    // below the row's top, on the splash 52.3 of the 76 px available.
    const QRectF label(centre.x() - pitch / 2, centre.y() + radius * 1.4, pitch, radius * 2.4);
    p.drawText(label, Qt::AlignCenter, QStringLiteral("CH%1").arg(ch + 1));
  }
}

// The module seen from the front: housing, two terminal rows, display, channel marks, name.
void DrawModule(QPainter& p, const QRectF& body, bool detailed) {
  // The icon gets the thicker edge because it is also scaled down: at 16 x 16 a 6 px line is less
  // than half a pixel wide.
  p.setPen(QPen(kHousingEdge, detailed ? 3 : 6));
  p.setBrush(kHousing);
  p.drawRoundedRect(body, body.width() * 0.05, body.width() * 0.05);

  // The layout is in proportions of the body, so one function serves the 300 x 380 splash module
  // and the 152 x 200 icon one. The margin comes from the width but is used vertically as well.
  const double margin = body.width() * 0.06;
  const double stripHeight = body.height() * 0.11;
  const QRectF top(body.left() + margin, body.top() + margin, body.width() - 2 * margin, stripHeight);
  const QRectF bottom(top.left(), body.bottom() - margin - stripHeight, top.width(), stripHeight);
  const int contacts = detailed ? 12 : 4;
  DrawTerminalRow(p, top, contacts);
  DrawTerminalRow(p, bottom, contacts);

  const QRectF display(top.left() + top.width() * 0.15, top.bottom() + body.height() * 0.07,
                       top.width() * 0.7, body.height() * 0.2);
  p.setPen(QPen(kHousingEdge, 2));
  p.setBrush(kDisplay);
  p.drawRoundedRect(display, 4, 4);
  p.setPen(kDisplayText);
  const QString reading = detailed ? QStringLiteral("CH1 25.0") : QStringLiteral("25");
  // The text is measured against a box inset by 8 and 4 px, which keeps it off the frame. It is
  // then centred in the full display; the inset is the same on opposite sides, so the centre does
  // not move.
  p.setFont(FittingFont(QStringLiteral("DejaVu Sans Mono"), reading, display.adjusted(8, 4, -8, -4)));
  p.drawText(display, Qt::AlignCenter, reading);

  const QRectF marks(top.left(), display.bottom() + body.height() * 0.05, top.width(),
                     body.height() * 0.2);
  DrawChannelMarks(p, marks, detailed);

  if (!detailed) return;
  p.setPen(kDeepBlue);
  p.setFont(Sans(static_cast<int>(body.height() * 0.07), QFont::Bold));
  // Takes whatever height is left between the marks and the lower strip: on the splash 407.4 to
  // 470.2, or 62.8 px for a 26 px font. Taller parts above shrink this gap first.
  const QRectF nameplate(top.left(), marks.bottom(), top.width(), bottom.top() - marks.bottom());
  p.drawText(nameplate, Qt::AlignCenter, QStringLiteral("TQM4820"));
}

// Dimension lines around the module, as on a drawing.
void DrawDimensions(QPainter& p, const QRectF& body) {
  p.setPen(QPen(QColor(0xc8, 0xd6, 0xe5), 1, Qt::DashLine));
  // Lines and end ticks reach 18 + 6 = 24 px beyond the body, so it needs that much room on its
  // left and below it.
  const double below = body.bottom() + 18;
  p.drawLine(QPointF(body.left(), below), QPointF(body.right(), below));
  p.drawLine(QPointF(body.left(), below - 6), QPointF(body.left(), below + 6));
  p.drawLine(QPointF(body.right(), below - 6), QPointF(body.right(), below + 6));
  const double side = body.left() - 18;
  p.drawLine(QPointF(side, body.top()), QPointF(side, body.bottom()));
  p.drawLine(QPointF(side - 6, body.top()), QPointF(side + 6, body.top()));
  p.drawLine(QPointF(side - 6, body.bottom()), QPointF(side + 6, body.bottom()));
}

// Sensor leads from the module's right side to six probe symbols, one per channel.
void DrawProbes(QPainter& p, const QRectF& body) {
  for (int ch = 0; ch < kChannels; ++ch) {
    // Fixed steps, not scaled to the body: with its top at 150 the leads lie at 220, 268 and so on
    // to 460, above its bottom at 530.
    const double y = body.top() + 70 + ch * 48.0;
    const QPointF start(body.right(), y);
    const QPointF end(body.right() + 110, y);
    // Set again for each channel, because the label below leaves its own pen colour behind.
    p.setPen(QPen(kAccent, 2));
    p.drawLine(start, end);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(end.x(), y - 6, 54, 12), 6, 6);
    p.setPen(QColor(0xc8, 0xd6, 0xe5));
    p.setFont(Sans(15, QFont::Bold));
    p.drawText(QRectF(end.x() + 64, y - 12, 60, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("CH%1").arg(ch + 1));
  }
}

QImage DrawSplash() {
  // A new QImage holds undefined pixels; the background has to come first and cover the whole
  // picture.
  QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  DrawBlueprintBackground(p, QRectF(0, 0, kSplashWidth, kSplashHeight));

  const QRectF body(90, 150, 300, 380);
  DrawDimensions(p, body);
  DrawProbes(p, body);
  // Drawn after the probes, so the housing's edge covers the ends of their leads.
  DrawModule(p, body, true);

  p.setPen(Qt::white);
  p.setFont(Sans(64, QFont::Bold));
  p.drawText(QRectF(40, 30, 720, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TQM4820"));
  p.setPen(QColor(0xc8, 0xd6, 0xe5));
  p.setFont(Sans(20));
  // This box starts at 105, inside the title's, which ends at 120. The texts stay apart because
  // each is centred vertically, on 75 and on 122.
  p.drawText(QRectF(44, 105, 720, 34), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("6-channel temperature transmitter  ·  RS-485"));

  p.setPen(kAccent);
  p.setFont(Sans(18, QFont::Bold));
  const QStringList inputs = {QStringLiteral("PT100 / PT1000"), QStringLiteral("K J R S T E B N"),
                              QStringLiteral("2 relay outputs")};
  for (int i = 0; i < inputs.size(); ++i) {
    // The lines end together at x = 780; the third box runs from 582 to 614, inside the 641 px
    // height.
    p.drawText(QRectF(560, 510 + i * 36.0, 220, 32), Qt::AlignRight | Qt::AlignVCenter, inputs[i]);
  }
  return image;
}

QImage DrawIcon() {
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  // Clears the undefined pixels, so the corners outside the rounded tile stay transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient tile(0, 0, kIconSize, kIconSize);
  tile.setColorAt(0.0, kDeepBlue);
  tile.setColorAt(1.0, kNight);
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(8, 8, kIconSize - 16, kIconSize - 16), 40, 40);
  // Centred: 52 + 152 + 52 and 28 + 200 + 28 both make 256.
  DrawModule(p, QRectF(52, 28, 152, 200), false);
  return image;
}

// Replaces an existing file but does not create the folder; a missing one ends in the message and
// false.
bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(path));
  return false;
}

// Appends the lowest `bytes` bytes of `value`, least significant first: 102 in 4 bytes becomes 66
// 00 00 00 in hex. Higher bytes are dropped, and `bytes` may be at most 4, the width of `value`.
void PutLe(QByteArray& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A Windows icon file with the sizes Explorer, the taskbar and the title bar ask for, each entry a
// PNG (which Windows has read inside icon files since Vista).
bool SaveWindowsIcon(const QImage& image, const QDir& folder, const QString& name) {
  // The entries below pair sizes[i] with pngs[i], so both keep this order. An entry has one byte
  // per side, so 256 is the largest size possible.
  const int sizes[] = {16, 24, 32, 48, 64, 256};
  std::vector<QByteArray> pngs;
  for (const int size : sizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    pngs.push_back(png);
  }
  QByteArray ico;
  PutLe(ico, 0, 2);  // reserved
  PutLe(ico, 1, 2);  // an icon, not a cursor
  PutLe(ico, static_cast<unsigned>(pngs.size()), 2);
  // Offsets count from the start of the file. The header takes 6 bytes and each entry 16, so with
  // six pictures the first PNG starts at 6 + 96 = 102.
  unsigned offset = 6 + 16 * static_cast<unsigned>(pngs.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    PutLe(ico, sizes[i] == 256 ? 0 : static_cast<unsigned>(sizes[i]), 1);  // 0 stands for 256
    PutLe(ico, sizes[i] == 256 ? 0 : static_cast<unsigned>(sizes[i]), 1);
    PutLe(ico, 0, 2);   // no palette, reserved
    PutLe(ico, 1, 2);   // colour planes
    PutLe(ico, 32, 2);  // bits per pixel
    PutLe(ico, static_cast<unsigned>(pngs[i].size()), 4);
    PutLe(ico, offset, 4);
    offset += static_cast<unsigned>(pngs[i].size());
  }
  // Same order as the entries, or their offsets would point at the wrong pictures.
  for (const QByteArray& png : pngs) ico.append(png);
  QFile file(folder.filePath(name));
  if (file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size()) return true;
  std::fprintf(stderr, "draw_assets: cannot write %s\n", qPrintable(file.fileName()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs fonts but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Has to exist before fonts are used. Qt also takes its own options out of argc and argv here,
  // so the count checked next is what remains.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_assets <output folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // Stops at the first failure; files written before it stay in the folder.
  const bool saved = Save(DrawSplash(), folder, QStringLiteral("splash.png")) &&
                     Save(DrawIcon(), folder, QStringLiteral("icon.png")) &&
                     SaveWindowsIcon(DrawIcon(), folder, QStringLiteral("icon.ico"));
  return saved ? 0 : 1;
}
