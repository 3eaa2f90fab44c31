/*
 * Renders a tree of parameters as indented lines, as explanations or as JSON. AppendText serves
 * both text views and ParametersAsJson builds the third; each walks the list in order, skips null
 * entries and calls itself for the lists that NestedList finds. Strings from the parameters are
 * escaped on the way out, by AppendShown for text and AppendJsonString for JSON. The list passed
 * in must not be null.
 */
#include "tools/hwprobe/ParametersView.h"

#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"
#include "tools/hwprobe/JsonString.h"
#include "tools/hwprobe/ShownText.h"

#include <cstring>

namespace
{

// There is no default case, so a compiler can warn when a new type is not handled; a value outside
// the enumeration falls through to "Unknown".
const char* TypeName(ParameterType type)
{
    switch (type)
    {
    case ParameterType::Int:
        return "Int";
    case ParameterType::Float:
        return "Float";
    case ParameterType::String:
        return "String";
    case ParameterType::Enum:
        return "Enum";
    case ParameterType::Bool:
        return "Bool";
    case ParameterType::RGBColor:
        return "RGBColor";
    case ParameterType::ExtendedString:
        return "ExtendedString";
    case ParameterType::Vector2:
        return "Vector2";
    case ParameterType::Vector3:
        return "Vector3";
    case ParameterType::Vector4:
        return "Vector4";
    case ParameterType::Matrix22:
        return "Matrix22";
    case ParameterType::Matrix33:
        return "Matrix33";
    case ParameterType::Matrix44:
        return "Matrix44";
    case ParameterType::SubList:
        return "SubList";
    case ParameterType::DynamicList:
        return "DynamicList";
    }
    return "Unknown";
}

// Null doubles as the answer "not a nested list". A SubList that hands out no list is therefore
// shown like a plain parameter, by its text.
ParameterList* NestedList(Parameter* parameter)
{
    ParameterList* nested = nullptr;
    if (parameter->GetType() == ParameterType::SubList)
    {
        parameter->GetList(&nested);
    }
    return nested;
}

// The texts an enum or a dynamic list chooses from; false for other types.
bool GetChoices(Parameter* parameter, DoubleZeroString& choices)
{
    switch (parameter->GetType())
    {
    case ParameterType::Enum:
        // The casts here are unchecked and rely on GetType matching the object's class.
        static_cast<EnumParameter*>(parameter)->GetEntries(choices);
        return true;
    case ParameterType::DynamicList:
        static_cast<DynamicListParameter*>(parameter)->GetChoices(choices);
        return true;
    default:
        return false;
    }
}

// What a line of the text view holds after the parameter's path.
enum class TextForm
{
    Values,      // a tab and its text; each nested list a line of its own, indented
    Explanations // its text and its description, after ": "
};

// The path is either empty or ends in "/", and its names are already escaped. A parameter Quality
// with the value High in the list Video gives "  Video/Quality", a tab and "High" as Values, and
// "Video/Quality High: " with its description as Explanations.
void AppendText(std::string& text, ParameterList* list, const std::string& path, int depth,
                TextForm form)
{
    const std::string indent(form == TextForm::Values ? 2 * depth : 0, ' ');
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        if (parameter == nullptr)
        {
            continue;
        }
        // Names and values are shown escaped, as the results are: a text with a line feed or
        // a tab would otherwise forge a line of its own.
        if (ParameterList* nested = NestedList(parameter))
        {
            const vek::BasicString& name = nested->GetName();
            // A copy is extended, so the parameters after this list still get the parent's path.
            std::string nestedPath = path;
            AppendShown(nestedPath, name.data(), name.size());
            nestedPath += "/";
            if (form == TextForm::Values)
            {
                text += indent + nestedPath + "\n";
            }
            AppendText(text, nested, nestedPath, depth + 1, form);
            continue;
        }
        vek::BasicString value;
        parameter->ToString(value);
        text += indent + path;
        // Names are C strings measured up to their zero byte, while values carry their own size.
        AppendShown(text, parameter->GetName(), std::strlen(parameter->GetName()));
        if (form == TextForm::Values)
        {
            text += "\t";
            AppendShown(text, value.data(), value.size());
        }
        else
        {
            // The space goes with the value, so a parameter with neither value nor description
            // ends as "Video/Quality:".
            text += value.empty() ? "" : " ";
            AppendShown(text, value.data(), value.size());
            text += ":";
            const char* const why = parameter->GetDescription();
            // The first character is read without a null test, so a missing description has to
            // come as an empty text.
            if (*why != '\0')
            {
                text += " ";
                AppendShown(text, why, std::strlen(why));
            }
        }
        text += "\n";
    }
}

void AppendJson(std::string& json, const char* text)
{
    AppendJsonString(json, text, std::strlen(text));
}

} // namespace

std::string ParametersAsText(ParameterList* list)
{
    std::string text;
    AppendText(text, list, std::string(), 0, TextForm::Values);
    return text;
}

std::string ParametersExplained(ParameterList* list)
{
    std::string text;
    AppendText(text, list, std::string(), 0, TextForm::Explanations);
    return text;
}

std::string ParametersAsJson(ParameterList* list, int indent)
{
    // With an indent of 1 the closing bracket stands after 2 spaces and the objects after 4. The
    // opening bracket gets no indent, as it continues the caller's line.
    const std::string outer(2 * indent, ' ');
    const std::string inner = outer + "  ";
    std::string json = "[";
    const char* separator = "\n";
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        if (parameter == nullptr)
        {
            continue;
        }
        json += separator + inner + "{\"name\": ";
        // Changed only once an object is written, so a null entry, even the first, leaves no stray
        // comma.
        separator = ",\n";
        AppendJson(json, parameter->GetName());
        json += ", \"type\": ";
        AppendJson(json, TypeName(parameter->GetType()));
        if (ParameterList* nested = NestedList(parameter))
        {
            // One level deeper, the nested array's closing bracket lines up with the object that
            // holds it.
            json += ", \"parameters\": " + ParametersAsJson(nested, indent + 1) + "}";
            continue;
        }
        vek::BasicString value;
        parameter->ToString(value);
        json += ", \"value\": ";
        AppendJsonString(json, value.data(), value.size());
        // Declared inside the loop so that each parameter starts without the choices of the one
        // before.
        DoubleZeroString choices;
        if (GetChoices(parameter, choices))
        {
            json += ", \"choices\": [";
            for (unsigned c = 0; c < choices.GetCount(); ++c)
            {
                json += c == 0 ? "" : ", ";
                AppendJsonString(json, choices.Get(c), choices.Length(c));
            }
            json += "]";
        }
        json += "}";
    }
    // A size of 1 means that only "[" was written: an empty list, or one of nulls alone, becomes
    // "[]" on one line.
    json += json.size() == 1 ? "]" : "\n" + outer + "]";
    return json;
}
