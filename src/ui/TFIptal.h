/*
 * Declares the dialog that offers a list of cancellation reasons and returns the text of the
 * current one.
 */
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace zadu {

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

} // namespace zadu
