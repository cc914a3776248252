#pragma once

// The touch sizes and the one button factory of every screen: targets of at least about
// one centimetre on a 15" 1024 × 768 touch screen and fonts readable at arm's length.

#include <QPushButton>

#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;

namespace zadu {

// Heights (and key widths) of touch targets, smallest first.
// The crowded rows: the main screen's left column, list rows, small keys.
constexpr int kTouchCompact = 44;
// The main screen's pages, keyboard keys and option buttons.
constexpr int kTouch = 52;
// The buttons of the payment screens and the message boxes.
constexpr int kTouchDialog = 56;
// The login keypads and the dialogs they open.
constexpr int kTouchLarge = 64;

constexpr int kLoginFontPt = 16;
// Below this a caption is no longer read at arm's length; a caption that does not fit
// at this size is cut rather than shrunk further.
constexpr int kMinCaptionPt = 9;

void setTouchFont(QWidget *w, int pt = kLoginFontPt, bool bold = false);

// Keep: the caption is drawn as given and the button asks the room for it.
// Wrap: the caption wraps at word boundaries and shrinks when it must, so that a narrow
// button in a grid never cuts it (TouchButton).
enum class TouchCaption { Keep, Wrap };

// A touch button that takes no keyboard focus, in a bold font.
QPushButton *makeTouchButton(const QString &text, QWidget *parent, int minWidth = kTouchLarge,
                             int minHeight = kTouchLarge, int pointSize = kLoginFontPt,
                             TouchCaption caption = TouchCaption::Keep);

// The row at the foot of a dialog: room on the left, then the confirm button and the
// cancel button. Cancel rejects the dialog unless onCancel is given; the caller connects
// ok. Further buttons may join the row at its start (row->insertWidget(0, ...)).
struct DialogButtons
{
    QHBoxLayout *row = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
DialogButtons addDialogButtons(QDialog &dialog, QBoxLayout &layout, const QString &okCaption,
                               int minWidth = 140, int minHeight = kTouchLarge,
                               const QString &cancelCaption = QStringLiteral("&Vazgeç"),
                               std::function<void()> onCancel = {}, int pointSize = kLoginFontPt);

} // namespace zadu
