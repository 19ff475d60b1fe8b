#pragma once

#include <optional>

#include <QStringList>
#include <QTextStream>

#include "records/core/Location.h"

namespace examora::cli {

/**
 * Takes "--database ADDRESS" (postgresql://user@host:port/db) out of args: the records are then on that
 * server instead of a data root's "Tallyrix" folder. False, after saying why, when the address cannot be read.
 */
bool takeDatabaseOption(QStringList &args, std::optional<records::Location> &server, QTextStream &err);
/** The records a FOLDER argument names (a data root or its "Tallyrix" folder) or an address names. */
std::optional<records::Location> recordsAt(const QString &text, QTextStream &err);
/** Whether there are records to read there; says so when a folder has none (a server is asked when opened). */
bool recordsExist(const records::Location &where, QTextStream &err);

} // namespace examora::cli
