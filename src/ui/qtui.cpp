/*
 * Shows the terminal's messages, questions, notices and progress with Qt widgets. Questions run as
 * modal dialogs and come back as a bool, a row index or an optional, so the caller waits for the
 * answer; balloons, status texts, notices and progress steps return without one. Dialogs take
 * their owner from parent(), which prefers the window given to setMainWindow, and the status
 * panels and the notice band need that window. What lasts between calls is the main window, its
 * panels and the open progress window, held in QPointers that turn null when the widget is
 * destroyed.
 */
#include "qtui.h"

#include "TFKasiyerSifre.h"
#include "TFSifreGiris.h"
#include "touchstyle.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zadu {

namespace {

// Sets a minimum size only, so a short caption still gives a wide target and a long one can grow
// the button. The parent owns the button.
QPushButton *touchButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setMinimumSize(120, kTouchDialog);
    QFont f = b->font();
    f.setPointSize(13);
    b->setFont(f);
    return b;
}
} // namespace

// main_ is null before setMainWindow and again once that window is destroyed. The active window
// then stands in, and it can be null too, which gives a dialog without an owner.
QWidget *QtUi::parent() const
{
    if (main_)
        return main_;
    return QApplication::activeWindow();
}

// Replaces the earlier panels instead of adding to them. The position in the list is the panel
// number that ShowStatus takes.
void QtUi::setMainWindow(QMainWindow *w, const QList<QLabel *> &statusPanels)
{
    main_ = w;
    panels_.clear();
    for (QLabel *l : statusPanels)
        panels_ << l;
}

// Common window of ShowInfo and AskConfirm, which differ only in the No button. The height grows
// with the text: 120 characters hold two full fifties, so the window opens at 180 + 60 = 240
// pixels.
bool QtUi::messageWindow(const QString &message, bool withNo)
{
    QDialog d(parent());
    d.setObjectName(QStringLiteral("ZaduMessage"));
    d.setWindowTitle(QString::fromLatin1(programName) + QStringLiteral(" Message"));
    auto *lay = new QVBoxLayout(&d);
    auto *text = new QLabel(message, &d);
    text->setObjectName(QStringLiteral("messageText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = text->font();
    f.setPointSize(13);
    text->setFont(f);
    lay->addWidget(text, 1);
    auto *row = new QHBoxLayout;
    auto *copy = touchButton(QStringLiteral("Kopyala"), &d);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setToolTip(QStringLiteral("Mesajı clipboarda kopyalar."));
    // Copying does not close the window, so the staff can copy the text and then still answer.
    QObject::connect(copy, &QPushButton::clicked, &d,
                     [message] { QApplication::clipboard()->setText(message); });
    row->addWidget(copy);
    row->addStretch(1);
    auto *yes = touchButton(QStringLiteral("&Evet"), &d);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setDefault(true);
    QObject::connect(yes, &QPushButton::clicked, &d, &QDialog::accept);
    row->addWidget(yes);
    if (withNo) {
        auto *no = touchButton(QStringLiteral("&Hayır"), &d);
        no->setObjectName(QStringLiteral("noButton"));
        QObject::connect(no, &QPushButton::clicked, &d, &QDialog::reject);
        row->addWidget(no);
    }
    lay->addLayout(row);
    // 30 pixels more for every full 50 characters of the message.
    d.resize(480, 180 + 30 * int(message.size() / 50));
    // Esc or closing the window counts as rejected, the same as No. Without a No button the result
    // carries no answer, and ShowInfo drops it.
    return d.exec() == QDialog::Accepted;
}

void QtUi::ShowInfo(const QString &message)
{
    messageWindow(message, false);
}

bool QtUi::AskConfirm(const QString &message)
{
    return messageWindow(message, true);
}

void QtUi::ShowWarning(const QString &message)
{
    QMessageBox::warning(parent(), QString::fromLatin1(programName), message);
}

void QtUi::ShowError(const QString &message)
{
    QMessageBox::critical(parent(), QString::fromLatin1(programName), message);
}

// True for Yes alone: No, Cancel and closing the box all give false, so the caller cannot tell
// them apart.
bool QtUi::AskYesNoCancel(const QString &message)
{
    return QMessageBox::question(parent(), QString::fromLatin1(programName), message,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
        == QMessageBox::Yes;
}

// Places a floating label relative to the top left corner of the parent() window. For x or y, -1
// selects a spot near the lower right corner. The call returns at once and the balloon closes
// itself later.
void QtUi::ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds,
                       const QString &kind, const QString &text)
{
    QWidget *anchor = parent();
    // The label has no parent, so nothing else would free it; WA_DeleteOnClose does so when the
    // timer closes it.
    auto *balloon = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->setWordWrap(true);
    if (maxWidth > 0)
        balloon->setMaximumWidth(maxWidth);
    // The kind is compared with four fixed words, and whatever else comes gets the star.
    QString icon;
    if (kind == QLatin1String("Bilgi"))
        icon = QStringLiteral("ℹ ");
    else if (kind == QLatin1String("Uyarı"))
        icon = QStringLiteral("⚠ ");
    else if (kind == QLatin1String("Hata"))
        icon = QStringLiteral("⛔ ");
    else if (kind == QLatin1String("Soru"))
        icon = QStringLiteral("? ");
    else
        icon = QStringLiteral("★ ");
    // The label shows rich text, so caption and text are escaped to keep a "<" in them from being
    // read as a tag. The arg call with several strings replaces all places in one pass, so a "%3"
    // inside the caption stays as it is.
    balloon->setText(QStringLiteral("<b>%1%2</b><br>%3")
                         .arg(icon, caption.toHtmlEscaped(), text.toHtmlEscaped()));
    balloon->setStyleSheet(QStringLiteral(
        "QLabel{background:#fffbe6;border:1px solid #b59b3b;padding:8px;font-size:12pt}"));
    // Without an anchor an area of 1024 by 768 at the screen origin is assumed; x = -1 and y = -1
    // then give 1024 - 220 = 804 and 768 - 100 = 668.
    const QSize area = anchor ? anchor->size() : QSize(1024, 768);
    const QPoint origin = anchor ? anchor->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    const int px = x == -1 ? area.width() - 220 : x;
    const int py = y == -1 ? area.height() - 100 : y;
    balloon->adjustSize();
    balloon->move(origin + QPoint(px, py));
    balloon->show();
    // Zero or negative seconds still show the balloon for one second. With the balloon as the
    // timer's context, the close is dropped if the balloon is already gone.
    QTimer::singleShot(qMax(1, seconds) * 1000, balloon, &QWidget::close);
}

// A panel number out of range, or a panel already destroyed, is ignored, so callers need not know
// how many panels the window has.
void QtUi::ShowStatus(const QString &text, int panel)
{
    if (!main_ || panel < 0 || panel >= panels_.size() || !panels_[panel])
        return;
    panels_[panel]->setText(text);
    // repaint draws at once, while update would wait for the event loop; the text is thus visible
    // even if the caller goes on with long work.
    panels_[panel]->repaint();
}

// The band is built at the first notice and found again by its object name afterwards. Each call
// adds its text, ends a running fade and starts the waiting time afresh.
void QtUi::ShowNotice(const QString &text)
{
    if (!main_) {
        ShowStatus(text, 0);
        return;
    }
    auto *band
        = main_->findChild<QLabel *>(QStringLiteral("noticeBand"), Qt::FindDirectChildrenOnly);
    if (!band) {
        band = new QLabel(main_);
        band->setObjectName(QStringLiteral("noticeBand"));
        band->setWordWrap(true);
        band->setAlignment(Qt::AlignCenter);
        // Clicks pass through the band to the widgets it covers.
        band->setAttribute(Qt::WA_TransparentForMouseEvents);
        band->setStyleSheet(
            QStringLiteral("QLabel{background:#2e7d32;color:white;font-size:14pt;font-weight:bold;"
                           "padding:10px;border-radius:8px}"));
        auto *fade = new QGraphicsOpacityEffect(band);
        band->setGraphicsEffect(fade);
        // The timer and the animation are children of the band, so they go with it and later calls
        // can find them. The order is hold, fade, then hide and clear.
        auto *hold = new QTimer(band);
        hold->setObjectName(QStringLiteral("noticeHold"));
        hold->setSingleShot(true);
        auto *anim = new QPropertyAnimation(fade, "opacity", band);
        anim->setDuration(800);
        anim->setStartValue(1.0);
        anim->setEndValue(0.0);
        QObject::connect(hold, &QTimer::timeout, anim, [anim] { anim->start(); });
        QObject::connect(anim, &QPropertyAnimation::finished, band, [band] {
            band->hide();
            band->clear();
        });
    }
    // Old lines count only while the band is visible; after a fade the new text stands alone. With
    // a, b, c and d showing, a new e leaves b, c, d and e.
    QStringList lines = band->isVisible() && !band->text().isEmpty()
        ? band->text().split(QLatin1Char('\n'))
        : QStringList();
    lines << text;
    while (lines.size() > 4)
        lines.removeFirst();
    band->setText(lines.join(QLatin1Char('\n')));
    // Stopping a fade midway does not emit finished, so the band is not hidden and cleared under
    // the new text. The opacity stays where the fade left it and has to be set back to full.
    if (auto *anim = band->findChild<QPropertyAnimation *>())
        anim->stop();
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(band->graphicsEffect()))
        fade->setOpacity(1.0);
    // Leaves 20 pixels at each side, with at most 760 and at least 200 in width. A main window
    // 1024 wide gives min(984, 760) = 760 and a left edge at 132.
    const int width = std::min(main_->width() - 40, 760);
    band->setFixedWidth(std::max(width, 200));
    // The width must be fixed first, because the height of the wrapped text depends on it, and the
    // position below needs that height.
    band->adjustSize();
    band->move((main_->width() - band->width()) / 2, main_->height() - band->height() - 60);
    band->show();
    band->raise();
    // Starting a running timer restarts it, so the four seconds count from the latest notice.
    if (auto *hold = band->findChild<QTimer *>(QStringLiteral("noticeHold")))
        hold->start(4000);
}

void QtUi::ShowPlain(const QString &message)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok, parent());
    box.exec();
}

// Creates the window at the first step and reuses it until EndProgress. A total of zero or less
// shows no counts and sets the range 0 to 0, which Qt draws as a busy bar.
void QtUi::ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total)
{
    if (!progress_) {
        progress_ = new QProgressDialog(parent());
        progress_->setObjectName(QStringLiteral("dayEndProgress"));
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setCancelButton(nullptr);
        // Without these two settings the dialog would reset and hide itself when the value reaches
        // the maximum, although more steps may follow.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->setMinimumWidth(420);
    }
    progress_->setWindowTitle(title);
    QString label = step;
    if (total > 0)
        label += QStringLiteral("\n%1 / %2").arg(done).arg(total);
    progress_->setLabelText(label);
    // Counts beyond an int are shown in proportion.
    const int max = total > 0 ? int(std::min<qint64>(total, 1000000)) : 0;
    // done is clamped to 0..total first. With done 1,000,000 of 4,000,000 the maximum is 1,000,000
    // and the value 250,000.
    const int value
        = total > 0 ? int(double(std::clamp<qint64>(done, 0, total)) * max / double(total)) : 0;
    progress_->setRange(0, max);
    progress_->show();
    progress_->setValue(value);
    // The caller's work keeps the event loop from running, so pending paints are handled here.
    // This pass leaves user input in the queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// May be called with no progress open. Deleting the dialog turns the QPointer null, so the next
// ShowProgress builds a new one.
void QtUi::EndProgress()
{
    if (!progress_)
        return;
    progress_->close();
    delete progress_;
}

// Qt keeps override cursors on a stack, so each call with true needs its own call with false
// before the normal cursor returns.
void QtUi::SetBusy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

// A font size of zero or less becomes 16. "red" is replaced by a darker red, another colour goes
// into the style sheet as given, and an empty one keeps the normal text colour. Closing the window
// gives false even without a cancel button.
bool QtUi::ShowPosMessage(const QString &text, bool withCancel, int fontSize, const QString &colour)
{
    QDialog d(parent());
    d.setObjectName(QStringLiteral("PosMessage"));
    d.setWindowTitle(QString::fromLatin1(programName));
    auto *lay = new QVBoxLayout(&d);
    auto *label = new QLabel(text, &d);
    label->setObjectName(QStringLiteral("posMessageText"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(fontSize > 0 ? fontSize : 16);
    f.setBold(true);
    label->setFont(f);
    if (!colour.isEmpty())
        label->setStyleSheet(
            QStringLiteral("color:%1")
                .arg(colour == QLatin1String("red") ? QStringLiteral("#c0392b") : colour));
    lay->addWidget(label, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = touchButton(QStringLiteral("&Tamam"), &d);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    row->addWidget(ok);
    if (withCancel) {
        auto *cancel = touchButton(QStringLiteral("&Vazgeç"), &d);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
        row->addWidget(cancel);
    }
    row->addStretch(1);
    lay->addLayout(row);
    d.resize(640, 320);
    return d.exec() == QDialog::Accepted;
}

// The ok flag tells a cancelled dialog from an empty answer: cancelling gives nullopt, while
// confirming an empty field gives an empty string.
std::optional<QString> QtUi::AskText(const QString &caption, const QString &prompt,
                                     const QString &initial, bool secret)
{
    bool ok = false;
    const QString v = QInputDialog::getText(
        parent(), caption, prompt, secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// An empty password that was accepted comes back as an empty string, and only a dialog not
// accepted gives nullopt.
std::optional<QString> QtUi::AskPassword(const QString &caption, const QString &panel)
{
    TFSifreGiris d(caption, panel, parent());
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.passwordField()->text();
}

// The check travels into the dialog with tryPassword; this method only reports whether the dialog
// ended as accepted.
bool QtUi::AskOverride(const QString &text, const QString &operation,
                       const PasswordCheck &tryPassword)
{
    TFKasiyerSifre d(text, operation, tryPassword, parent());
    return d.exec() == QDialog::Accepted;
}

// Returns the row counted from 0, or -1 when cancelled. An empty list has no current row, so it
// gives -1 even when accepted.
int QtUi::AskChoice(const QString &caption, const QStringList &items)
{
    QDialog d(parent());
    d.setWindowTitle(caption);
    auto *lay = new QVBoxLayout(&d);
    auto *list = new QListWidget(&d);
    QFont f = list->font();
    f.setPointSize(14);
    list->setFont(f);
    list->addItems(items);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(0, kTouchDialog));
    // Starting on the first row lets the staff accept at once without picking a row.
    if (!items.isEmpty())
        list->setCurrentRow(0);
    lay->addWidget(list);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = touchButton(QStringLiteral("&Seç"), &d);
    auto *cancel = touchButton(QStringLiteral("&Vazgeç"), &d);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    d.resize(420, 480);
    if (d.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

} // namespace zadu
