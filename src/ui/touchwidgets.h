#pragma once

// A button that keeps its whole caption visible, and how a caption fits a box. The
// touch sizes and the button factory are in touchstyle.h.

#include "touchstyle.h"

#include <QPushButton>
#include <QStringList>

namespace zadu {

// How a caption is drawn in a box: the font (the given one or a smaller one, not below
// minPt) and the lines after word wrapping. fits is false when even minPt needs more
// room than the box has; the lines are then the minPt ones.
struct CaptionFit
{
    QFont font;
    QStringList lines;
    bool fits = false;
};
// Hard line breaks ('\n') in text are kept; '&' marks a mnemonic as on a button.
CaptionFit fitCaption(const QString &text, const QFont &font, const QSize &box,
                      int minPt = kMinCaptionPt);

// A push button that wraps its caption at word boundaries and, when that is not enough,
// draws it in a smaller font, so that a narrow button in a grid never cuts its text.
// text() stays the caption as given. Its minimum width does not follow the caption,
// so a layout may share the width out evenly.
class TouchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TouchButton(const QString &text, QWidget *parent = nullptr);
    // The caption as it is drawn in the button's current size.
    CaptionFit captionFit() const;
    // The box the caption is drawn in (the contents rectangle, less a small padding).
    QRect captionRect() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace zadu
