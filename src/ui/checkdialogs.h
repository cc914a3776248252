#pragma once

// The dialogs of the current check's line operations and lifecycle:
//   TFSatirSil  "Satır Sil"        cancel or waste a sent line, with a reason
//   TFAdetGir   "İade" / "İkram" / "Birim Fiyat Değiştir"   a number on a digit keypad
//   TFIptal     "İptal Sebebi"     the reason for cancelling a closed check
//   TFANoVer    "Adisyon No Ver"   the check's name and order serial number
//   TFEk        "Ek"               extra requests of the current line
// and QtCheckDialogs, which opens them for the check logic (TFDM::dialogs).

#include "check/session.h"
#include "check/tfdm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace zadu {

// A keyboard of letter (and optionally digit) keys; each key calls onKey with its caption.
QWidget *makeLetterKeyboard(QWidget *parent, bool withDigits, const std::function<void(const QString &)> &onKey);

class TFSatirSil : public QDialog
{
    Q_OBJECT
public:
    TFSatirSil(TFDM &dm, const QString &productName, double quantity, const QStringList &reasons,
               std::function<bool(LineCancelKind, double, const QString &)> apply, QWidget *parent = nullptr);
    QLineEdit *quantityEdit() const { return qty_; }
    QComboBox *reasonBox() const { return reason_; }

private:
    void run(LineCancelKind kind);
    double value() const;
    TFDM &dm_;
    double lineQty_;
    std::function<bool(LineCancelKind, double, const QString &)> apply_;
    QLineEdit *qty_;
    QComboBox *reason_ = nullptr;
};

// A number typed on a digit keypad with "," and "Sil"; the action button calls apply
// and the dialog closes when it returns true.
class TFAdetGir : public QDialog
{
    Q_OBJECT
public:
    TFAdetGir(const QString &caption, const QString &productName, const QString &initial, const QString &actionCaption,
              std::function<bool(const QString &)> apply, QWidget *parent = nullptr);
    QLineEdit *edit() const { return edit_; }

private:
    QLineEdit *edit_;
    std::function<bool(const QString &)> apply_;
};

class TFIptal : public QDialog
{
    Q_OBJECT
public:
    TFIptal(const QStringList &reasons, QWidget *parent = nullptr);
    QString reason() const;
    QListWidget *list() const { return list_; }

private:
    QListWidget *list_;
};

class TFANoVer : public QDialog
{
    Q_OBJECT
public:
    TFANoVer(TFDM &dm, QWidget *parent = nullptr);
    QLineEdit *nameEdit() const { return name_; }
    QLineEdit *serialEdit() const { return serial_; }

private:
    QLineEdit *focused() const;
    TFDM &dm_;
    QLineEdit *name_;
    QLineEdit *serial_;
    QLineEdit *lastFocus_;
};

class TFEk : public QDialog
{
    Q_OBJECT
public:
    TFEk(TFDM &dm, QWidget *parent = nullptr);
    QListWidget *list() const { return list_; }
    QLineEdit *textEdit() const { return text_; }
    QTabWidget *pages() const { return pages_; }
    void done(int r) override;

private:
    void refresh();
    TFDM::ExtraRequest chosen() const;
    TFDM &dm_;
    QList<TFDM::ExtraRequest> requests_;
    QListWidget *list_;
    QLineEdit *text_;
    QTabWidget *pages_;
};

class QtCheckDialogs : public CheckDialogs
{
public:
    QtCheckDialogs(TFDM &dm, QWidget *parent = nullptr)
        : dm_(dm)
        , parent_(parent)
    {
    }
    bool lineCancel(const QString &productName, double quantity, const QStringList &reasons,
                    const std::function<bool(LineCancelKind, double, const QString &)> &apply) override;
    bool returnQuantity(const QString &productName, double lineQuantity,
                        const std::function<bool(const QString &)> &apply) override;
    bool complimentaryQuantity(const QString &productName, int lineQuantity,
                               const std::function<bool(const QString &)> &apply) override;
    bool unitPrice(const QString &productName, double currentPrice, const std::function<bool(const QString &)> &apply) override;
    std::optional<QString> cancelReason(const QStringList &reasons) override;
    void extraRequests(TFDM &dm) override;

private:
    TFDM &dm_;
    QWidget *parent_;
};

} // namespace zadu
