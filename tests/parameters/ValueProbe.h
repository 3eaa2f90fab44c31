/*
 * Turns a parameter's value into text for comparison in tests. ValueOf picks the getter that
 * belongs to the parameter's type and hands it to Written, which calls it on an output prefilled
 * with a known pattern and gives the empty text if that pattern is still there.
 */
#pragma once

#include "parameters/Parameter.h"

#include <cstdio>
#include <cstring>
#include <string>

// What a getter writes into a caller's output that starts as sentinel bytes: the bytes in hex,
// or the empty text when it writes nothing.
template <class T> std::string Written(Parameter& parameter, void (Parameter::*get)(T*))
{
    // Raw storage, aligned for T, so that filling it with sentinel bytes needs no constructor of
    // T.
    alignas(T) unsigned char out[sizeof(T)];
    std::memset(out, 0xA5, sizeof(out));
    (parameter.*get)(reinterpret_cast<T*>(out));
    std::string text;
    bool untouched = true;
    for (unsigned char byte : out)
    {
        char hex[3];
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        text += hex;
        // A value whose bytes are all 0xA5 would look the same as nothing written.
        untouched = untouched && byte == 0xA5;
    }
    return untouched ? std::string() : text;
}

inline std::string Written(Parameter& parameter, void (Parameter::*get)(vek::BasicString&))
{
    vek::BasicString out("\x01untouched");
    (parameter.*get)(out);
    // The prefix keeps an empty text that was written, "text ", apart from nothing written, which
    // is empty.
    return out == "\x01untouched" ? std::string() : std::string("text ") + out.c_str();
}

// The value a parameter serves through its own getter, as text.
inline std::string ValueOf(Parameter& parameter)
{
    switch (parameter.GetType())
    {
    case ParameterType::Int:
    case ParameterType::Enum:
    case ParameterType::DynamicList:
        // For the two selection types this is the selection alone; their choices are not part of
        // the result.
        return Written(parameter, &Parameter::GetInt);
    case ParameterType::Float:
        return Written(parameter, &Parameter::GetFloat);
    case ParameterType::String:
    case ParameterType::ExtendedString:
        return Written(parameter, &Parameter::GetString);
    case ParameterType::Bool:
        return Written(parameter, &Parameter::GetBool);
    case ParameterType::RGBColor:
        return Written(parameter, &Parameter::GetRGBColor);
    case ParameterType::Vector2:
        return Written(parameter, &Parameter::GetVector2);
    case ParameterType::Vector3:
        return Written(parameter, &Parameter::GetVector3);
    case ParameterType::Vector4:
        return Written(parameter, &Parameter::GetVector4);
    case ParameterType::Matrix22:
        return Written(parameter, &Parameter::GetMatrix22);
    case ParameterType::Matrix33:
        return Written(parameter, &Parameter::GetMatrix33);
    case ParameterType::Matrix44:
        return Written(parameter, &Parameter::GetMatrix44);
    case ParameterType::SubList:
        return Written(parameter, &Parameter::GetList);
    }
    return "unknown type";
}
