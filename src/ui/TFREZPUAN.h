#pragma once

// "Misafir Puan Sistemi": the hand-entered and spent member points (REZPUAN). A new row
// gets the program date, the user and, opened from the member dialog, that member.

#include "TFStdList.h"

namespace zadu {

class TFREZPUAN : public TFStdList
{
    Q_OBJECT
public:
    // member 0: every member's rows.
    TFREZPUAN(Gateway &g, Session &s, ScreenRights &r, qint64 member = 0,
              QWidget *parent = nullptr);

protected:
    void prepareDataset(TDDSet &ds) override;
    void onNewRecord(TDDSet &ds) override;

private:
    qint64 member_;
};

// The list filtered to member (0: all), modally.
void OpenRezPuan(Gateway &g, Session &session, qint64 member, QWidget *parent);

} // namespace zadu
