// Every window within its screen's work area, title bar included: a laptop's 1366 x 768 screen at
// 150 % scaling leaves about 910 x 485 logical pixels above the taskbar. Each top-level window
// (and each message box) calls KeepInWorkArea once; a window whose content may need more room than
// that lays it out on ScrollingContent, so that every control stays reachable.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tqm {

// The frame a window manager puts around a window when it has not framed it yet (X11 reports
// the frame only once the window is mapped) or reports none: a title bar and thin borders.
inline constexpr QMargins kFrameEstimate{4, 32, 4, 4};

// The frame around `window` (title bar, borders): the platform's once it is known and not
// smaller than the estimate's title bar, else kFrameEstimate.
QMargins FrameMargins(const QWidget& window);

// The work area of the screen `window` is on (the primary screen's before it has one).
QRect WorkArea(const QWidget& window);

// The size `window` itself may take so that, framed, it fits in its work area.
QSize RoomInWorkArea(const QWidget& window);

// Where a window whose frame is `frame` big goes: centred in `workArea`, except that a window
// taller or wider than the work area keeps its title bar and left edge inside it, so it can still
// be grabbed and moved.
QPoint CentredTopLeft(const QSize& frame, const QRect& workArea);

// The top-left corner (of the frame) that puts a frame of `frame` size at `wanted`, or as near
// as the work area allows.
QPoint InsideTopLeft(const QPoint& wanted, const QSize& frame, const QRect& workArea);

enum class Placement {
  Centre,  // centred in the work area at its first showing (the tool's own windows)
  Keep,    // where Qt puts it (dialogs and message boxes over their parent), moved in if need be
};

// Makes `window` fit its work area whenever it is shown, moves to another screen, or gets its
// real frame from the window manager: `fit` (default: the window's size bounded to the room)
// gets the room and sizes the window; then the window is placed so that its frame lies inside
// the work area. A window the user moved keeps its place as long as it is inside.
void KeepInWorkArea(QWidget* window, Placement placement = Placement::Centre,
                    std::function<void(const QSize& room)> fit = {});

// Puts a frameless scroll area on `window` (which must have no layout yet) and returns the widget
// inside it, on which the window lays out its content. While the window has room for the content
// the area shows no bar and the content fills it; where the window is smaller than the content's
// minimum, bars appear for what it lacks.
QWidget* ScrollingContent(QWidget* window);

}  // namespace tqm
