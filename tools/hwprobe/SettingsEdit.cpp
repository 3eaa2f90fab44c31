/*
 * Checks proposed values against the type of their setting, turns them into the form
 * SettingsModel::Value gives, and stores them through the parameter setters. Propose sends a value
 * through Check and files it as a change or a refusal; readers add refusals of their own with
 * Refuse. Nothing reaches a parameter until Apply or ApplyAccepted, which hand each change to
 * Store. Store does no checking and relies on Check having fixed the kind, range and number of
 * items. The model and its settings are held by reference and must outlive the edit.
 */
#include "tools/hwprobe/SettingsEdit.h"

#include "parameters/Parameter.h"
#include "tools/hwprobe/HexDigit.h"
#include "tools/hwprobe/ShownText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace
{

using Kind = SettingValue::Kind;

// What a setting of `type` takes, as the end of a sentence.
std::string Takes(ParameterType type, const std::vector<std::string>& choices)
{
    switch (type)
    {
    case ParameterType::Int:
        return "a whole number";
    case ParameterType::Float:
        return "a number";
    case ParameterType::Bool:
        return "true or false";
    case ParameterType::String:
    case ParameterType::ExtendedString:
        return "a text";
    case ParameterType::Enum:
        return "one of its entries: " + SettingsModel::Listed(choices);
    case ParameterType::DynamicList:
        return "one of the choices it offers: " + SettingsModel::Listed(choices);
    case ParameterType::RGBColor:
        return "a colour as \"#RRGGBB\"";
    default:
        break;
    }
    // Zero means the type is no vector, which leaves the matrices: Matrix33 reads "an array of 3
    // rows, each an array of 3 numbers".
    if (const unsigned n = SettingsModel::VectorSize(type))
    {
        return "an array of " + std::to_string(n) + " numbers";
    }
    const std::string n = std::to_string(SettingsModel::MatrixOrder(type));
    return "an array of " + n + " rows, each an array of " + n + " numbers";
}

// A number, or one of the texts JSON writes for the reals it has no number for; false for any
// other value.
bool AsReal(const SettingValue& value, double* real)
{
    switch (value.kind)
    {
    case Kind::Integer:
        *real = static_cast<double>(value.integer);
        return true;
    case Kind::Float:
        *real = value.real;
        return true;
    case Kind::Text:
        // Only these exact spellings count as numbers; "NaN" or "1.5" as a text is refused. When
        // the result is false, `real` is left as it was.
        if (value.text == "nan" || value.text == "inf" || value.text == "-inf")
        {
            *real = value.text == "nan" ? std::nan("") : value.text == "inf" ? HUGE_VAL : -HUGE_VAL;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Infinities and NaN pass because a float can hold them. A finite 1e39 does not: it lies beyond
// FLT_MAX, and converting it to float would be undefined.
bool FitsFloat(double value)
{
    return !std::isfinite(value) || std::fabs(value) <= static_cast<double>(FLT_MAX);
}

// The first numbers of `floats` as a vector or a smaller matrix.
template <class T> T Filled(const Matrix44f& floats)
{
    // The size of the target's own array limits the copy: a Vector3f takes the first 3 of the 16
    // floats, a Matrix22f the first 4. The numbers must therefore be packed from the start, not
    // laid out as the corner of a 4 by 4 matrix.
    T value;
    std::memcpy(value.values, floats.values, sizeof value.values);
    return value;
}

// Equal values in the setting's own words; reals compared as the floats they are stored as.
bool Same(const SettingValue& a, const SettingValue& b)
{
    // Integer 1 and Float 1.0 are different here. Propose therefore compares again after Check has
    // converted the value to the setting's own kind.
    if (a.kind != b.kind)
    {
        return false;
    }
    switch (a.kind)
    {
    case Kind::Bool:
        return a.flag == b.flag;
    case Kind::Integer:
        return a.integer == b.integer;
    case Kind::Float:
    {
        // A file's 0.1 is a double and the stored one a float widened again, so as doubles they
        // differ; narrowing both makes them equal. Comparing bytes keeps 0.0 and -0.0 apart, and
        // the NaN test makes any two NaNs equal whatever their bits.
        const float x = static_cast<float>(a.real);
        const float y = static_cast<float>(b.real);
        return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y));
    }
    case Kind::Text:
        return a.text == b.text;
    case Kind::Array:
        if (a.items.size() != b.items.size())
        {
            return false;
        }
        for (size_t i = 0; i < a.items.size(); ++i)
        {
            // A matrix is an array of arrays, so its rows are compared by the same function.
            if (!Same(a.items[i], b.items[i]))
            {
                return false;
            }
        }
        return true;
    case Kind::Other:
        // Such a value is known only by its description, so it equals nothing, not even itself,
        // and cannot slip through Check as unchanged.
        return false;
    }
    return false;
}

} // namespace

SettingsEdit::SettingsEdit(const SettingsModel& model, std::string source)
    : model(model), source(std::move(source))
{
}

void SettingsEdit::Propose(const Setting& setting, const SettingValue& value)
{
    SettingValue accepted;
    const std::string refusal = Check(setting, value, &accepted);
    if (!refusal.empty())
    {
        Refuse(refusal, value.line, value.column);
        return;
    }
    // This second comparison works on the converted value: 5 proposed for a Float at 5.0, or
    // "#ff8000" for a colour at "#FF8000", is accepted but makes no change.
    if (!Same(accepted, model.Value(setting)))
    {
        // The change keeps the address of the setting, not a copy, so the setting must stay in
        // place until the changes are applied.
        changes.push_back(Change{&setting, accepted});
    }
}

void SettingsEdit::Refuse(const std::string& sentence, unsigned line, unsigned column)
{
    std::string where = source;
    if (line != 0)
    {
        where += ", line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    refusals.push_back(Refusal{line, column, where.empty() ? sentence : where + ": " + sentence});
}

std::vector<std::string> SettingsEdit::Refusals() const
{
    std::vector<Refusal> ordered = refusals;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Refusal& a, const Refusal& b)
                     { return a.line < b.line || (a.line == b.line && a.column < b.column); });
    std::vector<std::string> sentences;
    for (const Refusal& refusal : ordered)
    {
        sentences.push_back(refusal.sentence);
    }
    return sentences;
}

// An empty result means the value was accepted, and only then is `accepted` written. The order of
// the tests matters: equality first, then read-only, then the type.
std::string SettingsEdit::Check(const Setting& setting, const SettingValue& value,
                                SettingValue* accepted) const
{
    const ParameterType type = setting.parameter->GetType();
    const std::vector<std::string> choices = model.Choices(setting);
    const std::string found = Shown(setting.path) + " is " + value.Described();
    const std::string wrongType = found + ", but it takes " + Takes(type, choices) + ".";
    // An unchanged value is no change, whatever it is: an enum whose index names no entry
    // exports as that index and reads back.
    if (Same(value, model.Value(setting)))
    {
        *accepted = value;
        return std::string();
    }
    // Read-only is tested after equality so that an exported file, which also lists read-only
    // settings, can be imported again while their values are unaltered.
    if (setting.parameter->IsReadOnly())
    {
        return Shown(setting.path) + " is read-only; leave it at " + model.ValueText(setting) + ".";
    }
    switch (type)
    {
    case ParameterType::Int:
        if (value.kind != Kind::Integer)
        {
            return wrongType;
        }
        // A SettingValue holds 64 bits and the parameter is set with an int. 2147483648 is refused
        // here, which makes the narrowing in Store exact.
        if (value.integer < std::numeric_limits<int32_t>::min() ||
            value.integer > std::numeric_limits<int32_t>::max())
        {
            return found + ", outside the whole numbers it takes, -2147483648 to 2147483647.";
        }
        *accepted = SettingValue::Integer(value.integer);
        return std::string();
    case ParameterType::Float:
    {
        double real = 0;
        if (!AsReal(value, &real))
        {
            return wrongType;
        }
        // This has to come before the narrowing below, which is defined only for values within the
        // range of a float.
        if (!FitsFloat(real))
        {
            return found + ", larger than the numbers it takes, up to 3.40282347e+38.";
        }
        *accepted = SettingValue::Float(static_cast<float>(real));
        return std::string();
    }
    case ParameterType::Bool:
        if (value.kind != Kind::Bool)
        {
            return wrongType;
        }
        *accepted = value;
        return std::string();
    case ParameterType::String:
    case ParameterType::ExtendedString:
        if (value.kind != Kind::Text)
        {
            return wrongType;
        }
        // Store passes the text as a C string, which ends at its first zero character: "ab", a
        // zero and "cd" would be stored as "ab" without a word.
        if (value.text.find('\0') != std::string::npos)
        {
            return found + ", but a text it takes holds no zero character.";
        }
        *accepted = value;
        return std::string();
    case ParameterType::Enum:
    case ParameterType::DynamicList:
    {
        if (value.kind != Kind::Text)
        {
            return wrongType;
        }
        for (const std::string& choice : choices)
        {
            // The match is exact, upper and lower case included. Repeated entries bear the
            // suffixes that Choices gave them, so a name matches one entry at most.
            if (choice == value.text)
            {
                *accepted = value;
                return std::string();
            }
        }
        return found + ", which is not one of " +
               (type == ParameterType::Enum ? "its entries: " : "the choices it offers: ") +
               SettingsModel::Listed(choices) + ".";
    }
    case ParameterType::RGBColor:
    {
        const std::string& text = value.text;
        // The length is tested before the first character is read, and the loop stops at the first
        // character that is no hex digit. Store can then decode three pairs without checks.
        bool colour = value.kind == Kind::Text && text.size() == 7 && text[0] == '#';
        for (size_t i = 1; colour && i < 7; ++i)
        {
            colour = HexDigit(text[i]) >= 0;
        }
        if (!colour)
        {
            return wrongType;
        }
        // SettingsModel::Value writes colours with capital digits. Without the same form here, a
        // colour that differs only in case would count as a change.
        std::string upper = text;
        for (char& c : upper)
        {
            c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        }
        *accepted = SettingValue::Text(upper);
        return std::string();
    }
    default:
        break;
    }
    // A vector: n numbers; a matrix: n rows of n numbers.
    const unsigned components = SettingsModel::VectorSize(type);
    // One of the two is 0 for a vector or a matrix: Vector3 gives components 3 and order 0,
    // Matrix33 components 0 and order 3. `count` is 3 for both, the numbers of the one and the
    // rows of the other.
    const unsigned order = SettingsModel::MatrixOrder(type);
    const size_t count = components != 0 ? components : order;
    if (value.kind != Kind::Array || value.items.size() != count)
    {
        return wrongType;
    }
    std::vector<SettingValue> rows;
    for (const SettingValue& item : value.items)
    {
        // A number of a vector is wrapped as a row of one, so that the loop below serves vectors
        // and matrices alike.
        const std::vector<SettingValue> numbers =
            components != 0 ? std::vector<SettingValue>{item} : item.items;
        // Each row must be an array of exactly `order` items. For a Matrix22, [1, 2] has the right
        // count but fails here, because its items are not rows.
        if ((components == 0 && (item.kind != Kind::Array || item.items.size() != order)))
        {
            return wrongType;
        }
        std::vector<SettingValue> row;
        for (const SettingValue& number : numbers)
        {
            double real = 0;
            if (!AsReal(number, &real))
            {
                return wrongType;
            }
            if (!FitsFloat(real))
            {
                return found + ", which holds " + number.Described() +
                       ", larger than the numbers it takes, up to 3.40282347e+38.";
            }
            row.push_back(SettingValue::Float(static_cast<float>(real)));
        }
        if (components != 0)
        {
            // A vector's row holds exactly its one number, so the wrapping is undone and the
            // result stays flat.
            rows.push_back(row[0]);
        }
        else
        {
            rows.push_back(SettingValue::Array(row));
        }
    }
    *accepted = SettingValue::Array(rows);
    return std::string();
}

std::vector<std::string> SettingsEdit::Apply()
{
    // An empty result can mean refusals or simply nothing to change; a caller tells them apart
    // with Refusals.
    return refusals.empty() ? ApplyAccepted() : std::vector<std::string>();
}

std::vector<std::string> SettingsEdit::ApplyAccepted()
{
    std::vector<std::string> lines;
    // Several changes to one setting have the same order. The stable sort leaves them as they were
    // proposed, so the last of them is stored last and stands.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b)
                     { return a.setting->order < b.setting->order; });
    for (const Change& change : changes)
    {
        // The old text must be read before Store. The new one is read back from the parameter, so
        // the line shows what the setter kept. Choices are fetched for each change, not taken over
        // from the check.
        const std::string before = model.ValueText(*change.setting);
        Store(*change.setting, change.value, model.Choices(*change.setting));
        lines.push_back(Shown(change.setting->path) + ": " + before + " -> " +
                        model.ValueText(*change.setting));
    }
    return lines;
}

void SettingsEdit::Store(const Setting& setting, const SettingValue& value,
                         const std::vector<std::string>& choices)
{
    Parameter* parameter = setting.parameter;
    const ParameterType type = parameter->GetType();
    switch (type)
    {
    case ParameterType::Int:
        parameter->SetInt(static_cast<int>(value.integer));
        return;
    case ParameterType::Float:
        parameter->SetFloat(static_cast<float>(value.real));
        return;
    case ParameterType::Bool:
        parameter->SetBool(value.flag);
        return;
    case ParameterType::String:
    case ParameterType::ExtendedString:
        parameter->SetString(value.text.c_str());
        return;
    case ParameterType::Enum:
    case ParameterType::DynamicList:
        // The parameter holds an index, not a name. The position in `choices` is that index,
        // because Choices keeps the order of the parameter's entries.
        for (size_t i = 0; i < choices.size(); ++i)
        {
            if (choices[i] == value.text)
            {
                parameter->SetInt(static_cast<int>(i));
            }
        }
        return;
    case ParameterType::RGBColor:
    {
        // Two hex digits from `at` make one byte: in "#FF8000", byte(1) is 15 * 16 + 15 = 255,
        // byte(3) is 8 * 16 + 0 = 128 and byte(5) is 0.
        const auto byte = [&value](size_t at)
        {
            return static_cast<unsigned char>(HexDigit(value.text[at]) * 16 +
                                              HexDigit(value.text[at + 1]));
        };
        parameter->SetRGBColor(RGBColorValue{byte(1), byte(3), byte(5)});
        return;
    }
    default:
        break;
    }
    // Room for 16 floats, the largest case, and Check lets no vector or matrix have more. Rows are
    // laid end to end: [[1, 2], [3, 4]] fills the first four places with 1, 2, 3, 4.
    Matrix44f floats{};
    size_t n = 0;
    for (const SettingValue& item : value.items)
    {
        if (item.kind == Kind::Array)
        {
            for (const SettingValue& number : item.items)
            {
                floats.values[n++] = static_cast<float>(number.real);
            }
        }
        else
        {
            floats.values[n++] = static_cast<float>(item.real);
        }
    }
    switch (type)
    {
    case ParameterType::Vector2:
        parameter->SetVector2(Filled<Vector2f>(floats));
        break;
    case ParameterType::Vector3:
        parameter->SetVector3(Filled<Vector3f>(floats));
        break;
    case ParameterType::Vector4:
        parameter->SetVector4(Filled<Vector4f>(floats));
        break;
    case ParameterType::Matrix22:
        parameter->SetMatrix22(Filled<Matrix22f>(floats));
        break;
    case ParameterType::Matrix33:
        parameter->SetMatrix33(Filled<Matrix33f>(floats));
        break;
    case ParameterType::Matrix44:
        parameter->SetMatrix44(floats);
        break;
    default:
        break;
    }
}
