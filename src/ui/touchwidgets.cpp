/*
 * Fits a caption into a box by wrapping and shrinking it, and draws push buttons that way.
 * fitCaption goes down through the point sizes, wraps with wrapText and tests with linesFit.
 * TouchButton asks it afresh at each paint and stores nothing, so a new text, font or size needs
 * no extra update. minimumSizeHint does not use the fit; it measures single words at the smallest
 * font.
 */
#include "touchwidgets.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zadu {

namespace {

// Measures without the mnemonic mark, as the caption is drawn: the ampersand in &Tamam adds no
// width.
int shownWidth(const QFontMetrics &fm, const QString &s)
{
    return fm.size(Qt::TextShowMnemonic, s).width();
}

// Greedy word wrap of one paragraph; a word wider than width stays alone on its line.
QStringList wrapParagraph(const QString &para, const QFontMetrics &fm, int width)
{
    if (shownWidth(fm, para) <= width)
        return {para}; // as given, spaces and all
    // With room for nine equally wide letters, Tüm Modülleri Ekle becomes three lines: each longer
    // attempt (13, then 14 letters) is too wide, so the line so far is closed and the word starts
    // the next one.
    QStringList lines;
    QString line;
    for (const QString &word : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.isEmpty()) {
            line = word;
            continue;
        }
        const QString longer = line + QLatin1Char(' ') + word;
        if (shownWidth(fm, longer) <= width) {
            line = longer;
        } else {
            lines << line;
            line = word;
        }
    }
    lines << line; // an empty paragraph keeps its empty line
    return lines;
}

QStringList wrapText(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList lines;
    for (const QString &para : text.split(QLatin1Char('\n')))
        lines << wrapParagraph(para, fm, width);
    return lines;
}

bool linesFit(const QStringList &lines, const QFontMetrics &fm, const QSize &box)
{
    for (const QString &l : lines)
        if (shownWidth(fm, l) > box.width())
            return false;
    // The first line takes the font height and each further one a line spacing: height 16 and
    // spacing 18 make 52 for three lines.
    const int height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
    return height <= box.height();
}

} // namespace

CaptionFit fitCaption(const QString &text, const QFont &font, const QSize &box, int minPt)
{
    CaptionFit fit;
    // A font set in pixels reports no point size, so its resolved size is used, raised to minPt if
    // smaller. From 16 down to 9 at most eight sizes are tried; a font already at or below minPt
    // gets exactly one try.
    const int startPt
        = font.pointSize() > 0 ? font.pointSize() : std::max(minPt, QFontInfo(font).pointSize());
    for (int pt = startPt;; --pt) {
        QFont f = font;
        f.setPointSize(pt);
        const QFontMetrics fm(f);
        fit.font = f;
        fit.lines = wrapText(text, fm, box.width());
        fit.fits = linesFit(fit.lines, fm, box);
        if (fit.fits || pt <= minPt)
            return fit;
    }
}

TouchButton::TouchButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

QRect TouchButton::captionRect() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // A little air so that the letters do not touch the frame.
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &opt, this)
        .adjusted(3, 1, -3, -1);
}

CaptionFit TouchButton::captionFit() const
{
    return fitCaption(text(), font(), captionRect().size());
}

QSize TouchButton::minimumSizeHint() const
{
    // The height of one line; the width of the longest word at the smallest font.
    QFont f = font();
    f.setPointSize(std::min(f.pointSize() > 0 ? f.pointSize() : kMinCaptionPt, kMinCaptionPt));
    const QFontMetrics fm(f);
    int word = 0;
    for (const QString &w :
         text().split(QRegularExpression(QStringLiteral("[ \\n]")), Qt::SkipEmptyParts))
        word = std::max(word, shownWidth(fm, w));
    const QSize full = QPushButton::minimumSizeHint();
    // The base class's width is the upper limit: with a hint of 120, a longest word of 50 gives
    // 66, and one of 110 gives 120 rather than 126.
    return {std::min(full.width(), word + 16), full.height()};
}

void TouchButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    if (!opt.text.isEmpty()) {
        const CaptionFit fit = captionFit();
        // Only the style option gets the wrapped lines, so text() is unchanged. The painter and
        // the option's metrics both need the fitted font, so that the style measures and draws
        // with the same one.
        opt.text = fit.lines.join(QLatin1Char('\n'));
        opt.fontMetrics = QFontMetrics(fit.font);
        p.setFont(fit.font);
    }
    p.drawControl(QStyle::CE_PushButton, opt);
}

} // namespace zadu
