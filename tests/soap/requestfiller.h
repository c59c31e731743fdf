#pragma once

#include "platform/soap/remotable.h"
#include "platform/soap/typeinfo.h"
#include "platform/soap/xsdatetime.h"
#include "platform/soap/xsdecimal.h"

#include <memory>
#include <vector>

namespace soap::testing {

/// Builds requests from the descriptors alone: every field of every type that
/// an operation reaches is set (maximal) or only the required ones (minimal),
/// so each generated operation can be written and checked without per-type
/// test code. Objects handed to parameters are kept by the filler.
class RequestFiller
{
public:
    struct Options {
        bool maximal = true;
        int arrayItems = 2;
        int maxDepth = 4;   ///< self-nesting types stop here
    };

    explicit RequestFiller(Options options) : m_options(options) {}

    /// A new argument block of `op` with every input parameter set. Destroy it
    /// with op.destroyIn before the filler.
    void *arguments(const platform::soap::OperationInfo &op);
    /// A new data object of type `type`, filled.
    std::unique_ptr<platform::soap::Remotable> object(const platform::soap::TypeInfo &type);

private:
    void fill(const platform::soap::TypeInfo &type, void *owner, int depth);
    void setField(const platform::soap::FieldInfo &f, void *owner, int depth, bool parameter);
    void *newObject(const platform::soap::TypeInfo &type, int depth);

    Options m_options;
    std::vector<std::unique_ptr<platform::soap::Remotable>> m_objects;
    std::vector<std::unique_ptr<platform::soap::XSDateTime>> m_dates;
    std::vector<std::unique_ptr<platform::soap::XSDecimal>> m_decimals;
};

} // namespace soap::testing
