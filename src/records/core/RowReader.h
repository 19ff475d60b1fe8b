#pragma once

#include <QString>

namespace examora::records {

/** The current row of a result, read column by column (from 0); NULL reads as 0 or empty. */
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

} // namespace examora::records
