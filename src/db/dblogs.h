#pragma once

// The logs of the terminal: errors (shown and kept in Errors/ErrorLog.Txt), the audit
// rows of the LOG table and the action files under Actions/.

#include "dbconnection.h"

namespace zadu {

class SettingsStore;

class DbLogs
{
public:
    DbLogs(DbConnection &db, SettingsStore &settings);

    // Shows the message (when "Error Mesajlarini Goster") and keeps it in the error
    // file (when "Error Mesajlarini Kaydet"); a message raised while one is being
    // reported is dropped.
    void reportError(const QString &message);
    void writeAuditLog(const QString &table, const QString &recordNo, const QString &action, const QString &change);
    void writeActionLog(const QString &file, const QString &text);
    bool reporting() const { return inReport_; }

private:
    DbConnection &db_;
    SettingsStore &settings_;
    bool inReport_ = false;
};

} // namespace zadu
