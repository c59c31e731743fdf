#pragma once

#include "typeinfo.h"

namespace platform::soap {

/// Base of every generated data class. A data object owns its subtree (member
/// objects and array items, through std::unique_ptr); destroying the root
/// destroys the whole tree once. Objects are neither copyable nor shared.
class Remotable
{
public:
    Remotable() = default;
    Remotable(const Remotable &) = delete;
    Remotable &operator=(const Remotable &) = delete;
    virtual ~Remotable();

    /// The descriptor of the object's most derived class.
    virtual const TypeInfo &typeInfo() const = 0;
};

} // namespace platform::soap
