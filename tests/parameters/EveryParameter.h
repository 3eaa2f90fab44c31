#pragma once

#include "parameters/ParameterList.h"
#include "results/DoubleZeroString.h"

// A variable of every parameter type, and the list that publishes each of them. Used by the
// tests and by the fixture module that publishes across a module boundary.
struct EveryVariable
{
    EveryVariable()
    {
        choices.Add("A");
        choices.Add("B");
        nested.SetName("Nested");
        nested.AddInt(1, "Inner", "", &inner, nullptr);
    }

    int integer = -5;
    float real = 0.1f;
    bool flag = true;
    vek::BasicString text{"text"};
    vek::BasicString extended{"extended"};
    int selection = 1;
    int choice = 1;
    RGBColorValue colour{255, 128, 0};
    Vector2f vector2{{1, 2}};
    Vector3f vector3{{1.5f, -0.0004f, 2}};
    Vector4f vector4{{1, 2, 3, 4}};
    Matrix22f matrix22{{1, 0, 0, 1}};
    Matrix33f matrix33{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    Matrix44f matrix44{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    DoubleZeroString choices;
    int inner = 9;
    ParameterList nested;
};

// One parameter of every type, in type-code order; each parameter's identifier is its type
// code and its name the type's name.
inline void PublishEvery(ParameterList& list, EveryVariable& v, ParameterObserver* observer)
{
    list.AddInt(0, "Int", "", &v.integer, observer);
    list.AddFloat(1, "Float", "", &v.real, observer);
    list.AddString(2, "String", "", &v.text, observer);
    list.AddEnum(3, "Enum", "", "Low;Medium;High;", &v.selection, observer);
    list.AddBool(4, "Bool", "", &v.flag, observer);
    list.AddRGBColor(5, "RGBColor", "", &v.colour, observer);
    list.AddExtendedString(7, "ExtendedString", "", "extra", &v.extended, observer);
    list.AddVector2(9, "Vector2", "", &v.vector2, observer);
    list.AddVector3(10, "Vector3", "", &v.vector3, observer);
    list.AddVector4(11, "Vector4", "", &v.vector4, observer);
    list.AddMatrix22(12, "Matrix22", "", &v.matrix22, observer);
    list.AddMatrix33(13, "Matrix33", "", &v.matrix33, observer);
    list.AddMatrix44(14, "Matrix44", "", &v.matrix44, observer);
    list.AddSubList(15, &v.nested, observer, false, true);
    list.AddDynamicList(16, "DynamicList", "DynamicList", "", &v.choices, &v.choice, observer,
                        false, true);
}
