#pragma once

#include <QString>

#include <stdexcept>

namespace vantor {

// A failed store operation. The store is left as it was before the operation.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message);
    QString message() const;
};

} // namespace vantor
