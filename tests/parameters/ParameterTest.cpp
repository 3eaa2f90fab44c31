/*
 * Checks the rules that the concrete parameter classes share through the Parameter interface. Two
 * tables drive the broad tests: one builds each class over a variable, the other pairs a typed
 * getter with a setter and a value to propose, and crossing them shows which accessors a class
 * answers. Observers write into one shared log, so a comparison with an expected list checks the
 * calls and their order together. That log also collects the OnUpdate calls sent by flag changes,
 * so tests clear it just before the call they measure. The later fixtures cover changes to the
 * observer list during a pass and copies between two published lists.
 */
#include "parameters/BoolParameter.h"
#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "parameters/ExtendedStringParameter.h"
#include "parameters/FloatParameter.h"
#include "parameters/IntParameter.h"
#include "parameters/MatrixParameter.h"
#include "parameters/RGBColorParameter.h"
#include "parameters/StringParameter.h"
#include "parameters/SubListParameter.h"
#include "parameters/VectorParameter.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/RecordingObserver.h"
#include "tests/parameters/ValueProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// Lets unique_ptr give a parameter up through Release instead of delete, so a parameter held in
// Owned is released even when an assertion leaves the scope early.
struct Releaser
{
    void operator()(Parameter* parameter) const { parameter->Release(); }
};
using Owned = std::unique_ptr<Parameter, Releaser>;

// A maker of every class, constructed directly over a variable of `v`.
struct Maker
{
    ParameterType type;
    // `v` must outlive the parameter made, because the parameter keeps a pointer into it.
    std::function<Parameter*(EveryVariable& v, bool standalone)> make;
};

// Each row binds a different variable of `v`, so a value stored through one class cannot disturb
// the rows after it. VectorParameter and MatrixParameter appear once per size, and the type of the
// pointer they receive decides the type code they report.
const std::vector<Maker>& EveryMaker()
{
    static const std::vector<Maker> makers = {
        {ParameterType::Int,
         [](EveryVariable& v, bool s) { return new IntParameter(&v.integer, s); }},
        {ParameterType::Float,
         [](EveryVariable& v, bool s) { return new FloatParameter(&v.real, s); }},
        {ParameterType::String,
         [](EveryVariable& v, bool s) { return new StringParameter(&v.text, s); }},
        {ParameterType::Enum,
         [](EveryVariable& v, bool s) { return new EnumParameter("A;B;", &v.selection, s); }},
        {ParameterType::Bool,
         [](EveryVariable& v, bool s) { return new BoolParameter(&v.flag, s); }},
        {ParameterType::RGBColor,
         [](EveryVariable& v, bool s) { return new RGBColorParameter(&v.colour, s); }},
        {ParameterType::ExtendedString, [](EveryVariable& v, bool s)
         { return new ExtendedStringParameter("extra", &v.extended, s); }},
        {ParameterType::Vector2,
         [](EveryVariable& v, bool s) { return new VectorParameter(&v.vector2, s); }},
        {ParameterType::Vector3,
         [](EveryVariable& v, bool s) { return new VectorParameter(&v.vector3, s); }},
        {ParameterType::Vector4,
         [](EveryVariable& v, bool s) { return new VectorParameter(&v.vector4, s); }},
        {ParameterType::Matrix22,
         [](EveryVariable& v, bool s) { return new MatrixParameter(&v.matrix22, s); }},
        {ParameterType::Matrix33,
         [](EveryVariable& v, bool s) { return new MatrixParameter(&v.matrix33, s); }},
        {ParameterType::Matrix44,
         [](EveryVariable& v, bool s) { return new MatrixParameter(&v.matrix44, s); }},
        {ParameterType::SubList,
         [](EveryVariable& v, bool s) { return new SubListParameter(&v.nested, s); }},
        {ParameterType::DynamicList, [](EveryVariable& v, bool s)
         { return new DynamicListParameter(&v.choices, &v.choice, s); }},
    };
    return makers;
}

TEST(Parameter, AFreshParameterOfEveryClass)
{
    EveryVariable v;
    for (const Maker& maker : EveryMaker())
    {
        // Names the failing row by its type code, since the same assertions run for each class.
        SCOPED_TRACE(static_cast<int>(maker.type));
        Owned parameter(maker.make(v, false));
        EXPECT_EQ(maker.type, parameter->GetType());
        EXPECT_EQ(-1, parameter->GetID());
        EXPECT_STREQ("", parameter->GetName());
        EXPECT_STREQ("", parameter->GetLabel());
        EXPECT_STREQ("", parameter->GetDescription());
        EXPECT_TRUE(parameter->IsEnabled());
        EXPECT_FALSE(parameter->IsReadOnly());
        EXPECT_FALSE(parameter->IsStandalone());
        EXPECT_NE(nullptr, parameter->GetValuePointer());

        // Standalone when asked for, or when nothing is bound.
        EXPECT_TRUE(Owned(maker.make(v, true))->IsStandalone());
        // The parameter was made with `standalone` false, so the flag turning true here comes from
        // losing the variable alone.
        parameter->SetValuePointer(nullptr);
        EXPECT_EQ(nullptr, parameter->GetValuePointer());
        EXPECT_TRUE(parameter->IsStandalone());
    }
}

// One typed accessor pair of Parameter, with a value to propose that differs from every
// variable of EveryVariable.
struct Accessor
{
    const char* type;
    std::function<std::string(Parameter&)> get;
    std::function<void(Parameter&)> set;
};

// T is deduced from the getter, the setter and the proposed value together, so the three must
// agree exactly: a plain 7 beside the float pair would deduce int and fail to compile. The lambdas
// capture by copy because they outlive this call inside a static table.
template <class T>
Accessor Of(const char* type, void (Parameter::*get)(T*), void (Parameter::*set)(T), T proposed)
{
    return {type, [get](Parameter& p) { return Written(p, get); },
            [set, proposed](Parameter& p) { (p.*set)(proposed); }};
}

// Lives at namespace scope because the static accessor table keeps its address, and a sub-list
// parameter may hold it after SetList.
ParameterList otherList;

// The type strings do double duty: they are matched against the table of served types, and
// appended to "Validate" to form the expected log entry. They must therefore be spelled like the
// observer's method names.
const std::vector<Accessor>& EveryAccessor()
{
    static const std::vector<Accessor> accessors = {
        Of("List", &Parameter::GetList, &Parameter::SetList, &otherList),
        Of("Matrix44", &Parameter::GetMatrix44, &Parameter::SetMatrix44, Matrix44f{{7}}),
        Of("Matrix33", &Parameter::GetMatrix33, &Parameter::SetMatrix33, Matrix33f{{7}}),
        Of("Matrix22", &Parameter::GetMatrix22, &Parameter::SetMatrix22, Matrix22f{{7}}),
        Of("Vector4", &Parameter::GetVector4, &Parameter::SetVector4, Vector4f{{7}}),
        Of("Vector3", &Parameter::GetVector3, &Parameter::SetVector3, Vector3f{{7}}),
        Of("Vector2", &Parameter::GetVector2, &Parameter::SetVector2, Vector2f{{7}}),
        Of("RGBColor", &Parameter::GetRGBColor, &Parameter::SetRGBColor, RGBColorValue{1, 2, 3}),
        Of("Bool", &Parameter::GetBool, &Parameter::SetBool, false),
        {"String", [](Parameter& p) { return Written(p, &Parameter::GetString); },
         [](Parameter& p) { p.SetString("proposed"); }},
        Of("Float", &Parameter::GetFloat, &Parameter::SetFloat, 7.0f),
        Of("Int", &Parameter::GetInt, &Parameter::SetInt, 7),
    };
    return accessors;
}

// Each class serves the accessors of its own type and size; every other one leaves the
// caller's output alone, stores nothing and tells no observer.
TEST(Parameter, EachClassServesOnlyTheAccessorsOfItsType)
{
    // Enum and DynamicList answer to Int because their value is the selected index, and
    // ExtendedString shares the String pair.
    const std::map<ParameterType, std::string> served = {
        {ParameterType::Int, "Int"},
        {ParameterType::Float, "Float"},
        {ParameterType::String, "String"},
        {ParameterType::Enum, "Int"},
        {ParameterType::Bool, "Bool"},
        {ParameterType::RGBColor, "RGBColor"},
        {ParameterType::ExtendedString, "String"},
        {ParameterType::Vector2, "Vector2"},
        {ParameterType::Vector3, "Vector3"},
        {ParameterType::Vector4, "Vector4"},
        {ParameterType::Matrix22, "Matrix22"},
        {ParameterType::Matrix33, "Matrix33"},
        {ParameterType::Matrix44, "Matrix44"},
        {ParameterType::SubList, "List"},
        {ParameterType::DynamicList, "Int"},
    };
    EveryVariable v;
    Log log;
    // Declared before the parameters that register it, so it is still alive when each of them is
    // released.
    RecordingObserver observer(log, "o");
    for (const Maker& maker : EveryMaker())
    {
        Owned parameter(maker.make(v, false));
        parameter->AddObserver(&observer);
        for (const Accessor& accessor : EveryAccessor())
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(maker.type)) + " " + accessor.type);
            // Clearing ahead of the first read means the log covers both reads as well as the
            // setter, so a getter that told an observer would fail the comparison too.
            log.clear();
            const std::string before = accessor.get(*parameter);
            accessor.set(*parameter);
            const std::string after = accessor.get(*parameter);
            if (served.at(maker.type) != accessor.type)
            {
                // An empty string from `get` means the getter wrote nothing. An Int parameter
                // asked for its Float gives "" both before and after SetFloat(7.0f).
                EXPECT_EQ("", before);
                EXPECT_EQ("", after);
                EXPECT_TRUE(log.empty());
                continue;
            }
            EXPECT_NE("", before);
            EXPECT_NE(before, after);
            // For an Enum the served accessor is "Int", so the expected entry is "o ValidateInt":
            // observers see an index, with no separate enum call.
            const std::string validator = std::string("o Validate") + accessor.type;
            EXPECT_EQ((Log{validator, "o OnValueChanged", "o OnUpdate"}), log);
            // The proposed value reached the creator's variable (a sub-list holds its list
            // itself).
            if (maker.type != ParameterType::SubList)
            {
                // A second parameter over the same variable reads the value back. It would still
                // show the old value if the setter had changed something private to the first
                // parameter.
                Owned view(maker.make(v, false));
                EXPECT_EQ(after, ValueOf(*view));
            }
        }
    }
}

// Without a bound variable the value accessors and ToString do nothing at all.
TEST(Parameter, WithNothingBoundAccessorsDoNothing)
{
    EveryVariable v;
    Log log;
    RecordingObserver observer(log, "o");
    for (const Maker& maker : EveryMaker())
    {
        SCOPED_TRACE(static_cast<int>(maker.type));
        Owned parameter(maker.make(v, false));
        parameter->SetValuePointer(nullptr);
        // Joins after the pointer is cleared, so whatever reaches the log can come only from the
        // accessors or ToString.
        parameter->AddObserver(&observer);
        for (const Accessor& accessor : EveryAccessor())
        {
            // The pair of the parameter's own type is included here. Without a variable even that
            // setter returns before asking a validator, and it sends no OnUpdate either.
            accessor.set(*parameter);
            EXPECT_EQ("", accessor.get(*parameter)) << accessor.type;
        }
        EXPECT_TRUE(log.empty());
        // Starts with text so that "left alone" can be told from "set to empty".
        vek::BasicString text("kept");
        parameter->ToString(text);
        EXPECT_EQ("kept", text);
    }
}

// Members are built in the order declared and destroyed in reverse. The log has to precede the
// observers that refer to it, and the observers and `value` have to precede the parameter that
// points at them.
class Observers : public ::testing::Test
{
protected:
    Log log;
    RecordingObserver first{log, "first"};
    RecordingObserver second{log, "second"};
    RecordingObserver third{log, "third"};
    int value = 1;
    IntParameter parameter{&value, false};

    void AddAll()
    {
        parameter.AddObserver(&first);
        parameter.AddObserver(&second);
        parameter.AddObserver(&third);
    }
    // The registered observers, in the order they are told.
    Log Order()
    {
        log.clear();
        // Writes the flag's present value back, which changes nothing but still sends one OnUpdate
        // to each registered observer in list order.
        parameter.SetEnabled(parameter.IsEnabled());
        return log;
    }
};

// Removal fills the gap with the last observer instead of shifting the rest. Taking `first` out of
// first, second, third leaves third, second, so code must not rely on registration order once an
// observer has left.
TEST_F(Observers, RegisterOnceAndLeaveByTheLastTakingTheirPlace)
{
    parameter.AddObserver(nullptr);
    AddAll();
    // Registering twice has no effect; otherwise `first` would be told twice in each pass.
    parameter.AddObserver(&first);
    EXPECT_EQ((Log{"first OnUpdate", "second OnUpdate", "third OnUpdate"}), Order());

    parameter.RemoveObserver(&first);
    EXPECT_EQ((Log{"third OnUpdate", "second OnUpdate"}), Order());
    // Neither an observer that has already left nor a null pointer may trigger the move of the
    // last entry, so the order stays as it was.
    parameter.RemoveObserver(&first);
    parameter.RemoveObserver(nullptr);
    EXPECT_EQ((Log{"third OnUpdate", "second OnUpdate"}), Order());
}

TEST_F(Observers, FlagsAreAnnouncedEvenWhenTheyDoNotChange)
{
    parameter.AddObserver(&first);
    // A fresh parameter is already enabled, so this call and the second SetReadOnly(true) change
    // nothing. They still count among the four OnUpdate calls expected below.
    parameter.SetEnabled(true);
    parameter.SetReadOnly(true);
    parameter.SetReadOnly(true);
    parameter.SetEnabled(false);
    EXPECT_EQ(Log(4, "first OnUpdate"), log);
    EXPECT_TRUE(parameter.IsReadOnly());
    EXPECT_FALSE(parameter.IsEnabled());
}

// The validators are asked before the read-only test; the first refusal ends the asking, and
// OnUpdate goes to everyone whatever happened.
TEST_F(Observers, ASetterAsksTellsAndStoresByTheRules)
{
    // `stored` is 2 when the proposal gets through and 1, the starting value, when it does not. In
    // the refused case `third` is missing from the validators because `second` has already said
    // no, yet it still receives OnUpdate.
    const struct
    {
        const char* name;
        RecordingObserver* refuses;
        bool readOnly;
        Log expected;
        int stored;
    } cases[] = {
        {"accepted",
         nullptr,
         false,
         {"first ValidateInt", "second ValidateInt", "third ValidateInt", "first OnValueChanged",
          "second OnValueChanged", "third OnValueChanged", "first OnUpdate", "second OnUpdate",
          "third OnUpdate"},
         2},
        {"refused",
         &second,
         false,
         {"first ValidateInt", "second ValidateInt", "first OnUpdate", "second OnUpdate",
          "third OnUpdate"},
         1},
        {"read-only",
         nullptr,
         true,
         {"first ValidateInt", "second ValidateInt", "third ValidateInt", "first OnUpdate",
          "second OnUpdate", "third OnUpdate"},
         1},
        {"read-only and refused",
         &first,
         true,
         {"first ValidateInt", "first OnUpdate", "second OnUpdate", "third OnUpdate"},
         1},
    };
    AddAll();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The accepted case leaves 2 behind, which would hide a wrong store in the cases that
        // follow.
        value = 1;
        for (RecordingObserver* observer : {&first, &second, &third})
        {
            // Sets the answer of all three observers each time, so a refusal does not carry over
            // into the next case. With a null `refuses` everyone accepts.
            observer->accepts = observer != c.refuses;
        }
        parameter.SetReadOnly(c.readOnly);
        // SetReadOnly has just sent its own OnUpdate to the three observers, and those entries
        // must not be counted as the setter's.
        log.clear();
        parameter.SetInt(2);
        EXPECT_EQ(c.expected, log);
        EXPECT_EQ(c.stored, value);
    }
}

// An observer that leaves during a pass makes the pass skip the one moved into its place; one
// that joins during a pass is called in that same pass.
TEST_F(Observers, JoiningAndLeavingDuringAPass)
{
    AddAll();
    first.duringUpdate = [this](Parameter* p)
    {
        first.duringUpdate = nullptr;
        p->RemoveObserver(&first);
    };
    // While slot 0 is being told, `first` leaves and `third` moves into slot 0. The pass goes on
    // with slot 1, which is `second`, and ends there because two observers remain. `third` misses
    // this pass but leads the next one.
    EXPECT_EQ((Log{"first OnUpdate", "second OnUpdate"}), Order());
    EXPECT_EQ((Log{"third OnUpdate", "second OnUpdate"}), Order());

    RecordingObserver late(log, "late");
    second.duringUpdate = [&late](Parameter* p) { p->AddObserver(&late); };
    // `second` adds `late` behind itself while slot 1 is being told, and the pass reaches the new
    // slot 2 because it goes by the current list, not by a count taken at the start.
    EXPECT_EQ((Log{"third OnUpdate", "second OnUpdate", "late OnUpdate"}), Order());
    // The hook refers to the local `late`, while `second` belongs to the fixture and lives longer.
    second.duringUpdate = nullptr;
}

TEST(Parameter, ToStringTexts)
{
    EveryVariable v;
    ParameterList list;
    PublishEvery(list, v, nullptr);
    // The RGBColor row is no colour text: "abc" is what the output held before the call, which
    // that class leaves untouched. The other classes replace it. Float shows ten significant
    // digits, enough to reveal that the float nearest 0.1 is slightly larger. Vector components
    // have three decimals and keep a minus sign even when the digits are zero.
    const std::map<ParameterType, std::string> texts = {
        {ParameterType::Int, "-5"},
        {ParameterType::Float, "0.1000000015"},
        {ParameterType::String, "text"},
        {ParameterType::Enum, "Medium"},
        {ParameterType::Bool, "1"},
        {ParameterType::RGBColor, "abc"},
        {ParameterType::ExtendedString, "extended"},
        {ParameterType::Vector2, "1.000, 2.000"},
        {ParameterType::Vector3, "1.500, -0.000, 2.000"},
        {ParameterType::Vector4, "1.000, 2.000, 3.000, 4.000"},
        {ParameterType::Matrix22, "2x2 Matrix"},
        {ParameterType::Matrix33, "3x3 Matrix"},
        {ParameterType::Matrix44, "4x4 Matrix"},
        {ParameterType::SubList, "ParameterList"},
        {ParameterType::DynamicList, "B"},
    };
    // Stops the test on a mismatch, so a class missing from either side is not passed over by the
    // loop.
    ASSERT_EQ(texts.size(), list.GetCount());
    for (unsigned i = 0; i < list.GetCount(); ++i)
    {
        Parameter* parameter = list.GetAt(i);
        vek::BasicString text("abc");
        parameter->ToString(text);
        EXPECT_EQ(texts.at(parameter->GetType()), text.c_str());
    }

    // The limits of the scalar texts.
    const auto text = [](Parameter&& parameter)
    {
        vek::BasicString out("abc");
        parameter.ToString(out);
        return std::string(out.c_str());
    };
    // Written as a subtraction because 2147483648 does not fit an int and the minus sign is not
    // part of the literal.
    int smallest = -2147483647 - 1;
    float largest = 3.40282347e38f;
    float tiny = 1e-5f;
    bool no = false;
    Vector2f wide{{-3.40282347e38f, 0.0005f}};
    EXPECT_EQ("-2147483648", text(IntParameter(&smallest, false)));
    EXPECT_EQ("3.402823466e+38", text(FloatParameter(&largest, false)));
    EXPECT_EQ("9.999999747e-06", text(FloatParameter(&tiny, false)));
    EXPECT_EQ("0", text(BoolParameter(&no, false)));
    // Fixed notation spells out the whole integer part: the largest float needs 39 digits, which
    // makes 44 characters with the sign, point and decimals. The float nearest 0.0005 lies just
    // above it and so rounds up to 0.001.
    EXPECT_EQ("-340282346638528859811704183484516925440.000, 0.001",
              text(VectorParameter(&wide, false)));
}

// Two lists over different variables, and the copies between their parameters.
class CopyValue : public ::testing::Test
{
protected:
    CopyValue()
    {
        // Each value differs from what the target's variable starts with, since a copy between
        // equal values could not be told from no copy.
        source.integer = 42;
        source.real = 2.5f;
        source.flag = false;
        source.text = "other";
        source.extended = "other extended";
        source.selection = 2;
        source.choice = 0;
        source.colour = {1, 2, 3};
        source.vector2 = {{5, 6}};
        source.vector3 = {{5, 6, 7}};
        source.vector4 = {{5, 6, 7, 8}};
        source.matrix22 = {{5}};
        source.matrix33 = {{5}};
        source.matrix44 = {{5}};
        // The source list has no observer, so entries in the log come from the target's side of a
        // copy.
        PublishEvery(from, source, nullptr);
        PublishEvery(to, target, &observer);
    }

    // The lists come last so that they are destroyed first, while the variables and the observer
    // their parameters point to still exist.
    Log log;
    RecordingObserver observer{log, "o"};
    EveryVariable source;
    EveryVariable target;
    ParameterList from;
    ParameterList to;
};

TEST_F(CopyValue, OnlyBetweenEqualTypeCodesAndThroughTheSetter)
{
    using T = ParameterType;
    // A shared accessor is not enough to copy: Enum and Int are both served by Int, yet their type
    // codes differ and nothing moves. DynamicList is the exception among equal codes and does not
    // copy even from its own kind. The lists are kept from row to row, so a copying pair may
    // appear once; a repeat would find the values already equal.
    const struct
    {
        ParameterType target;
        ParameterType source;
        bool copies;
    } cases[] = {
        {T::Int, T::Int, true},
        {T::Float, T::Float, true},
        {T::Bool, T::Bool, true},
        {T::String, T::String, true},
        {T::ExtendedString, T::ExtendedString, true},
        {T::Enum, T::Enum, true},
        {T::RGBColor, T::RGBColor, true},
        {T::Vector3, T::Vector3, true},
        {T::Matrix44, T::Matrix44, true},
        {T::SubList, T::SubList, true},
        {T::DynamicList, T::DynamicList, false},
        {T::ExtendedString, T::String, false},
        {T::String, T::ExtendedString, false},
        {T::Enum, T::Int, false},
        {T::Int, T::Enum, false},
        {T::Vector3, T::Vector2, false},
        {T::Matrix33, T::Matrix44, false},
        {T::Float, T::Int, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + " from " +
                     std::to_string(static_cast<int>(c.source)));
        // Parameters are looked up by type code, which serves as the id in both lists.
        Parameter* targetParameter = to.FindByID(static_cast<int>(c.target));
        Parameter* sourceParameter = from.FindByID(static_cast<int>(c.source));
        const std::string before = ValueOf(*targetParameter);
        log.clear();
        targetParameter->CopyValueFrom(sourceParameter);
        if (c.copies)
        {
            EXPECT_NE(before, ValueOf(*targetParameter));
            EXPECT_EQ(ValueOf(*sourceParameter), ValueOf(*targetParameter));
            EXPECT_EQ(3u, log.size()); // validator, OnValueChanged, OnUpdate
        }
        else
        {
            EXPECT_EQ(before, ValueOf(*targetParameter));
            // An unsuitable source is turned away before the setter runs, so not even OnUpdate is
            // sent.
            EXPECT_TRUE(log.empty());
        }
    }
}

TEST_F(CopyValue, NeedsASourceValueAndAWritableTarget)
{
    // Id 0 is the Int parameter, bound to `integer`: -5 in the target and 42 in the source.
    Parameter* targetParameter = to.FindByID(0);
    Parameter* sourceParameter = from.FindByID(0);

    // A source with nothing bound has no value: the target is not even asked.
    sourceParameter->SetValuePointer(nullptr);
    targetParameter->CopyValueFrom(sourceParameter);
    targetParameter->CopyValueFrom(nullptr);
    EXPECT_EQ(-5, target.integer);
    EXPECT_TRUE(log.empty());

    // Gives the source its value of 42 back, so the read-only flag is what keeps the target at -5
    // below.
    sourceParameter->SetValuePointer(&source.integer);
    targetParameter->SetReadOnly(true);
    log.clear();
    targetParameter->CopyValueFrom(sourceParameter);
    EXPECT_EQ(-5, target.integer);
    // The copy follows the setter's order: validators are asked first, then the read-only flag
    // blocks the store and OnValueChanged, and OnUpdate still goes out.
    EXPECT_EQ((Log{"o ValidateInt", "o OnUpdate"}), log);
}

TEST(StringParameter, ANullTextProposesNothing)
{
    Log log;
    RecordingObserver observer(log, "o");
    vek::BasicString value("kept");
    StringParameter parameter(&value, false);
    parameter.AddObserver(&observer);
    // Null is dropped before the validators are asked. This differs from a refused value, which
    // still ends in OnUpdate.
    parameter.SetString(nullptr);
    EXPECT_EQ("kept", value);
    EXPECT_TRUE(log.empty());
}

} // namespace
