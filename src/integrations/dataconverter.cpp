#include "dataconverter.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

using platform::db::Field;
using platform::db::Query;
using json = nlohmann::ordered_json;

namespace integrations {

namespace {

enum class Kind { String, Integer, LargeInt, Float, Currency, Date, DateTime, Time, Boolean, Blob, Unknown };

// PostgreSQL type OIDs of the columns the converter knows.
Kind kindOfOid(unsigned oid)
{
    switch (oid) {
    case 25: case 1043: case 1042: case 19: case 18:
        return Kind::String;
    case 21: case 23:
        return Kind::Integer;
    case 20:
        return Kind::LargeInt;
    case 700: case 701: case 1700:
        return Kind::Float;
    case 790:
        return Kind::Currency;
    case 1082:
        return Kind::Date;
    case 1114:
        return Kind::DateTime;
    case 1083: case 1266: case 1184:
        return Kind::Time;
    case 16:
        return Kind::Boolean;
    case 17:
        return Kind::Blob;
    default:
        return Kind::Unknown;
    }
}

// Calculated and lookup fields carry no column type: their value decides.
Kind kindOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UInt:
        return Kind::Integer;
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return Kind::LargeInt;
    case QMetaType::Double: case QMetaType::Float:
        return Kind::Float;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QTime:
        return Kind::Time;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QByteArray:
        return Kind::Blob;
    default:
        return Kind::String;
    }
}

Kind kindOf(const Field &field)
{
    const unsigned oid = field.typeOid();
    return oid == 0 ? kindOfValue(field.value()) : kindOfOid(oid);
}

json number(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9007199254740992.0)
        return json(static_cast<long long>(value));
    return json(value);
}

std::string key(const Field &field)
{
    return field.fieldName().toLower().toStdString();
}

QString jsonValueText(const json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// A money column arrives as the server writes it ("$1,234.50"): the digits,
// the sign and the decimal point make the number.
double moneyValue(const Field &field)
{
    const QVariant v = field.value();
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    QString digits;
    for (const QChar c : v.toString())
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            digits += c;
    return digits.toDouble();
}

json fieldToJson(const Field &field)
{
    const Kind kind = kindOf(field);
    const bool null = field.isNull();
    switch (kind) {
    case Kind::String:
        return null ? json("") : json(field.asString().toStdString());
    case Kind::Integer:
    case Kind::LargeInt:
        return null ? json(0) : json(field.asLargeInt());
    case Kind::Float:
        return null ? json(0) : number(field.asDouble());
    case Kind::Currency:
        return null ? json(nullptr) : json(formatCurrency(moneyValue(field)).toStdString());
    case Kind::Date:
        return null ? json(nullptr) : json(field.asDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    case Kind::DateTime:
        return null ? json(nullptr)
                    : json(field.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
    case Kind::Time: {
        if (null)
            return json(nullptr);
        const QVariant v = field.value();
        const QTime time = v.typeId() == QMetaType::QTime ? v.toTime()
                         : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                         : QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
        return json(time.toString(QStringLiteral("HH:mm:ss")).toStdString());
    }
    case Kind::Boolean:
        return json(null ? false : field.asBoolean());
    case Kind::Blob: {
        json bytes = json::array();
        if (!null)
            for (const char c : field.asBytes())
                bytes.push_back(static_cast<unsigned char>(c));
        return bytes;
    }
    case Kind::Unknown:
        break;
    }
    throw EDataSetConverterException(QStringLiteral("Cannot find type for field \"%1\"").arg(field.fieldName().toLower()));
}

// Characters [from, from + count) of a text (1-based, as the wire texts are described).
int part(const QString &text, int from, int count, bool &ok)
{
    bool partOk = false;
    const int value = text.mid(from - 1, count).toInt(&partOk);
    ok = ok && partOk;
    return value;
}

void jsonToField(const Field &field, const json &value)
{
    if (value.is_null()) {
        field.clear();
        return;
    }
    const QString text = jsonValueText(value);
    const auto invalid = [&] {
        return EDataSetConverterException(
            QStringLiteral("Valor [%1] inválido para o campo [%2]").arg(text, field.fieldName().toLower()));
    };
    bool ok = true;
    switch (kindOf(field)) {
    case Kind::String:
        field.setString(text);
        return;
    case Kind::Integer:
    case Kind::LargeInt:
        field.setInteger(text.toLongLong(&ok));
        return;
    case Kind::Float:
    case Kind::Currency:
        if (!value.is_number())
            throw invalid();
        field.setDouble(value.get<double>());
        return;
    case Kind::Date: {
        const QDate date(part(text, 1, 4, ok), part(text, 6, 2, ok), part(text, 9, 2, ok));
        if (!ok || !date.isValid())
            throw invalid();
        field.setDate(date);
        return;
    }
    case Kind::DateTime: {
        const QDate date(part(text, 1, 4, ok), part(text, 6, 2, ok), part(text, 9, 2, ok));
        const QTime time(part(text, 12, 2, ok), part(text, 15, 2, ok), part(text, 18, 2, ok));
        if (!ok || !date.isValid() || !time.isValid())
            throw invalid();
        field.setDateTime(QDateTime(date, time));
        return;
    }
    case Kind::Time: {
        const QTime time(part(text, 1, 2, ok), part(text, 4, 2, ok), part(text, 7, 2, ok));
        if (!ok || !time.isValid())
            throw invalid();
        field.setValue(time.toString(QStringLiteral("HH:mm:ss")));
        return;
    }
    case Kind::Boolean:
        if (value.is_boolean())
            field.setBoolean(value.get<bool>());
        return;
    case Kind::Blob: {
        if (!value.is_array())
            throw invalid();
        QByteArray bytes;
        for (const auto &b : value) {
            if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
                throw invalid();
            bytes.append(static_cast<char>(b.get<int>()));
        }
        field.setBytes(bytes);
        return;
    }
    case Kind::Unknown:
        break;
    }
    throw invalid();
}

} // namespace

QString formatCurrency(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(QLatin1Char('.')) > 3)
        text.chop(1);
    return text;
}

class TDataSetConverter : public IDataSetConverter
{
public:
    ~TDataSetConverter() override { release(); }

    IDataSetConverter &SetDataSet(Query *dataSet, bool owns) override
    {
        if (dataSet != fDataSet)
            release();
        fDataSet = dataSet;
        fOwns = owns;
        return *this;
    }

    std::optional<json> ToJSONObject() override
    {
        Query &q = source();
        if (q.isEmpty())
            return std::nullopt;
        return rowObject(q);
    }

    std::optional<json> ToJSONArray() override
    {
        Query &q = source();
        if (q.isEmpty())
            return std::nullopt;
        const int remembered = q.currentRow();
        json array = json::array();
        for (int row = 0; row < q.recordCount(); ++row) {
            q.setCurrentRow(row);
            array.push_back(rowObject(q));
        }
        if (remembered >= 0 && remembered < q.recordCount())
            q.setCurrentRow(remembered);
        return array;
    }

private:
    Query &source()
    {
        if (!fDataSet)
            throw EDataSetConverterException(QStringLiteral("DataSet Uninformed."));
        return *fDataSet;
    }

    static json rowObject(Query &q)
    {
        json object = json::object();
        for (int i = 0; i < q.fieldCount(); ++i) {
            const Field field = q.field(i);
            object[key(field)] = fieldToJson(field);
        }
        return object;
    }

    void release()
    {
        if (fOwns)
            delete fDataSet;
        fDataSet = nullptr;
        fOwns = false;
    }

    Query *fDataSet = nullptr;
    bool fOwns = false;
};

class TJSONConverter : public IJSONConverter
{
public:
    IJSONConverter &SetJSON(const json &value) override
    {
        fJSON = value;
        return *this;
    }

    void AppendToDataSet(Query &dataSet) override { write(dataSet, false); }

    void EditDataSet(Query &dataSet) override { write(dataSet, true); }

private:
    void write(Query &dataSet, bool isRecord)
    {
        if (!fJSON || !(fJSON->is_object() || fJSON->is_array()))
            throw EDataSetConverterException(QStringLiteral("JSON Value Uninformed."));
        fIsRecord = isRecord;
        int position = 0;
        if (fJSON->is_object())
            writeObject(dataSet, *fJSON, position);
        else
            writeArray(dataSet, *fJSON, position);
        fIsRecord = false;
    }

    void writeArray(Query &dataSet, const json &array, int &position)
    {
        for (const auto &element : array) {
            if (!dataSet.isEmpty())
                ++position;
            if (element.is_array())
                writeArray(dataSet, element, position);
            else if (element.is_object())
                writeObject(dataSet, element, position);
        }
    }

    void writeObject(Query &dataSet, const json &object, int position)
    {
        if (position > 0 && dataSet.recordCount() > 1)
            dataSet.setCurrentRow(position - 1);
        if (fIsRecord)
            dataSet.edit();
        else
            dataSet.append();
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const Field field = dataSet.field(i);
            const auto found = object.find(key(field));
            if (found != object.end())
                jsonToField(field, *found);
        }
        dataSet.post();
    }

    std::optional<json> fJSON;
    bool fIsRecord = false;
};

std::shared_ptr<IConverter> TConverter::New()
{
    return std::make_shared<TConverter>();
}

std::shared_ptr<IDataSetConverter> TConverter::FromDataSet(Query *dataSet, bool owns)
{
    auto converter = std::make_shared<TDataSetConverter>();
    converter->SetDataSet(dataSet, owns);
    return converter;
}

std::shared_ptr<IJSONConverter> TConverter::FromJSON()
{
    return std::make_shared<TJSONConverter>();
}

std::shared_ptr<IJSONConverter> TConverter::FromJSON(const json &value)
{
    auto converter = std::make_shared<TJSONConverter>();
    converter->SetJSON(value);
    return converter;
}

std::optional<json> RowAsJSONObject(Query &query)
{
    return TConverter::New()->FromDataSet(&query)->ToJSONObject();
}

std::optional<json> RowsAsJSONArray(Query &query)
{
    return TConverter::New()->FromDataSet(&query)->ToJSONArray();
}

} // namespace integrations
