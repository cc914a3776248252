#pragma once

// "Para Puan Ekstre": the read-only list of a customer's points movements, opened from
// the payment dialog's "Puan Ekstre".

#include "db/rows.h"

#include <QDialog>

class QTableWidget;

namespace zadu {

class TFPuanEkstre : public QDialog
{
    Q_OBJECT
public:
    explicit TFPuanEkstre(const Rows &rows, QWidget *parent = nullptr);
    QTableWidget *grid() const { return grid_; }

private:
    QTableWidget *grid_;
};

} // namespace zadu
