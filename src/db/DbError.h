#pragma once

#include <QString>
#include <stdexcept>

namespace orvanto {

// An error raised by the table engine. The message is written for the operator.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        KeyViolation,  // a post would give the primary index a second row with the same key
        Corrupt,       // the table's files are damaged; Repair may recover them
        NotFound,      // the table, a field or an index does not exist
        Locked,        // another program holds the table
        Io,            // the files could not be read or written
        Usage,         // the call does not fit the table's state or a value does not fit a field
        Untrusted,     // the file holds schema objects the program never creates (a trigger, a
                       // view); it is refused as it is, neither opened nor repaired
    };

    DbError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

    Kind kind() const { return kind_; }
    const QString& Message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

}  // namespace orvanto
