#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace zadu {

// A number typed on a digit keypad with "," and "Sil"; the action button calls apply
// and the dialog closes when it returns true.
class TFAdetGir : public QDialog
{
    Q_OBJECT
public:
    TFAdetGir(const QString &caption, const QString &productName, const QString &initial,
              const QString &actionCaption, std::function<bool(const QString &)> apply,
              QWidget *parent = nullptr);
    QLineEdit *edit() const { return edit_; }

private:
    QLineEdit *edit_;
    std::function<bool(const QString &)> apply_;
};

} // namespace zadu
