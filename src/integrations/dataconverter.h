#pragma once

#include "integrationerror.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace platform::db {
class Query;
}

namespace integrations {

// Turns the rows of a data set into JSON and JSON objects back into rows.
//
// Data set to JSON: the key of each pair is the field name in lower case, in
// the order of the fields. By the column's type:
//   text types                     string, null as ""
//   integers, floats and numeric   number (integral values without a
//                                  fraction), null as 0
//   money                          string with two to four decimals and "."
//                                  ("10.50"), null as null
//   date                           "YYYY-MM-DD", null as null
//   timestamp                      "yyyy-mm-dd hh:nn:ss", null as null
//   time, time and timestamp with time zone
//                                  "hh:nn:ss" (time of day only), null as null
//   boolean                        true/false, null as false
//   bytea                          array of the byte values, null as []
// Any other type fails with "Cannot find type for field \"name\"".
//
// JSON to data set: a field whose lower-case name is a key of the object gets
// the value (a JSON null clears it); other fields stay as they are.

class EDataSetConverterException : public IntegrationError
{
public:
    using IntegrationError::IntegrationError;
};

class IDataSetConverter
{
public:
    virtual ~IDataSetConverter() = default;
    // The source; an owned earlier source is released first.
    virtual IDataSetConverter &SetDataSet(platform::db::Query *dataSet, bool owns = false) = 0;
    // The current row as an object; nullopt when the data set is empty.
    virtual std::optional<nlohmann::ordered_json> ToJSONObject() = 0;
    // Every row, in order, as an array of objects; nullopt when the data set
    // is empty. The current row stays where it was.
    virtual std::optional<nlohmann::ordered_json> ToJSONArray() = 0;
};

class IJSONConverter
{
public:
    virtual ~IJSONConverter() = default;
    // An object or an array of objects (arrays may nest).
    virtual IJSONConverter &SetJSON(const nlohmann::ordered_json &json) = 0;
    // Appends one row per object.
    virtual void AppendToDataSet(platform::db::Query &dataSet) = 0;
    // Writes the object into the current row, or element i of an array into row i.
    virtual void EditDataSet(platform::db::Query &dataSet) = 0;
};

class IConverter
{
public:
    virtual ~IConverter() = default;
    virtual std::shared_ptr<IDataSetConverter> FromDataSet(platform::db::Query *dataSet = nullptr, bool owns = false) = 0;
    virtual std::shared_ptr<IJSONConverter> FromJSON() = 0;
    virtual std::shared_ptr<IJSONConverter> FromJSON(const nlohmann::ordered_json &json) = 0;
};

class TConverter : public IConverter
{
public:
    static std::shared_ptr<IConverter> New();
    std::shared_ptr<IDataSetConverter> FromDataSet(platform::db::Query *dataSet = nullptr, bool owns = false) override;
    std::shared_ptr<IJSONConverter> FromJSON() override;
    std::shared_ptr<IJSONConverter> FromJSON(const nlohmann::ordered_json &json) override;
};

// The current row of a query as an object (nullopt when it has no row).
std::optional<nlohmann::ordered_json> RowAsJSONObject(platform::db::Query &query);
// The rows of a query as an array (nullopt when it has no row).
std::optional<nlohmann::ordered_json> RowsAsJSONArray(platform::db::Query &query);

// "0.00##": two to four decimals, "." whatever the locale.
QString formatCurrency(double value);

} // namespace integrations
