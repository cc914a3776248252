#pragma once

// The options dialogs "Opsiyonlar" and "İşlem Seçiniz" (Opsiyon2): a grid of touch
// buttons, each behind its operation right. The chosen action runs after the dialog
// has closed, so that it may open windows of its own.

#include <QDialog>
#include <functional>

namespace zadu {

class Rights;

class TFOpsiyon : public QDialog
{
    Q_OBJECT
public:
    struct Item
    {
        QString caption;
        QString right; // empty = no right needed
        std::function<void()> fn;
    };
    TFOpsiyon(const QString &title, const QList<Item> &items, Rights &rights, QWidget *parent = nullptr);

    // The action of the button that closed the dialog (empty after "Vazgeç").
    std::function<void()> chosen() const { return chosen_; }
    // Presses the button with this caption (what a touch does).
    bool press(const QString &caption);

private:
    QList<Item> items_;
    Rights &rights_;
    std::function<void()> chosen_;
};

} // namespace zadu
