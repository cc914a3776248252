/*
 * Declares the dialog for the extra requests and the text of the current check line, which it
 * edits in the referenced TFDM.
 */
#pragma once

#include "check/tfdm.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace zadu {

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
    // Row n of list_ shows entry n of this list.
    QList<TFDM::ExtraRequest> requests_;
    QListWidget *list_;
    QLineEdit *text_;
    QTabWidget *pages_;
};

} // namespace zadu
