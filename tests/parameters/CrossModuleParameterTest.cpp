/*
 * Checks that parameters created in a separately loaded module work when they are used from this
 * program. The fixture loads the module, resolves its entry points by name and has it fill a list
 * allocated here. The tests then change values through that list and look for the effect in the
 * module's variables and in the counts kept by its observer. Calls also run the other way, with
 * the module setting a value that an observer on this side hears about. Each test gets its own
 * load and unload, and the list has to go before the module does.
 */
#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "platform/Module.h"
#include "platform/ProgramPath.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/RecordingObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// A plug-in module publishes one parameter of every type into a list made here; this side uses
// them through their virtual operations only and sees the module's variables change.
class CrossModuleParameters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path separator decides the extension: a backslash means Windows and .dll, anything
        // else .so. Nothing is put between directory and file name, so the directory must already
        // end in a separator.
        const std::string suffix = platform::PathSeparator() == '\\' ? ".dll" : ".so";
        module = platform::LoadModule(
            (platform::GetProgramDirectory() + "parameters_fixture" + suffix).c_str());
        ASSERT_NE(nullptr, module);
        const auto publish = Find<EveryVariable* (*)(ParameterList*)>("PublishParameters");
        countWatched = Find<unsigned (*)(const char*)>("CountWatched");
        setIntegerHere = Find<void (*)(int)>("SetIntegerHere");
        withdraw = Find<void (*)()>("WithdrawParameters");
        // A failed assertion only leaves SetUp; GoogleTest then skips the test body but still runs
        // TearDown. The list is created after this check, so it is still null in that case.
        ASSERT_TRUE(publish && countWatched && setIntegerHere && withdraw);
        list = new ParameterList;
        variables = publish(list);
    }
    void TearDown() override
    {
        // The order matters: the parameters in the list use code and variables of the module, so
        // the list is deleted while both still exist. Unloading comes last because withdraw is
        // itself a function inside the module.
        delete list;
        if (withdraw != nullptr)
        {
            withdraw();
        }
        platform::UnloadModule(module);
    }

    template <class Function> Function Find(const char* name)
    {
        // The cast is unchecked, so the type given by the caller must match the signature the
        // module exports under that name.
        return reinterpret_cast<Function>(platform::FindModuleSymbol(module, name));
    }

    platform::ModuleHandle module = nullptr;
    unsigned (*countWatched)(const char*) = nullptr;
    void (*setIntegerHere)(int) = nullptr;
    void (*withdraw)() = nullptr;
    ParameterList* list = nullptr;
    // Points at the variables behind the published parameters; they belong to the module, so this
    // is not freed here and is not valid after the unload.
    EveryVariable* variables = nullptr;
};

TEST_F(CrossModuleParameters, ReadAndChangedThroughTheVirtualOperations)
{
    ParameterList elsewhere;
    const struct
    {
        int id;
        // What ToString gives before the row's change, so it reflects the module's starting value:
        // the float nearest 0.1 prints as 0.1000000015, and a negative zero keeps its sign.
        const char* text;
        std::function<void(Parameter&)> set;
        // Takes the parameter as well, because the entry count of the enum and the list held by
        // row 15 are read from the parameter.
        std::function<bool(EveryVariable&, Parameter&)> changed;
    } cases[] = {
        {0, "-5", [](Parameter& p) { p.SetInt(42); },
         [](EveryVariable& v, Parameter&) { return v.integer == 42; }},
        {1, "0.1000000015", [](Parameter& p) { p.SetFloat(2.5f); },
         [](EveryVariable& v, Parameter&) { return v.real == 2.5f; }},
        {2, "text", [](Parameter& p) { p.SetString("from the host"); },
         [](EveryVariable& v, Parameter&) { return v.text == "from the host"; }},
        {3, "Medium", [](Parameter& p) { p.SetInt(2); },
         [](EveryVariable& v, Parameter& p)
         { return v.selection == 2 && static_cast<EnumParameter&>(p).GetEntryCount() == 3; }},
        {4, "1", [](Parameter& p) { p.SetBool(false); },
         [](EveryVariable& v, Parameter&) { return !v.flag; }},
        {5, "abc",
         [](Parameter& p) {
             // Red is the low byte when packed, so 1, 2, 3 becomes 0x030201.
             p.SetRGBColor(RGBColorValue{1, 2, 3});
         },
         [](EveryVariable& v, Parameter&) { return v.colour.ToPacked() == 0x030201u; }},
        {7, "extended", [](Parameter& p) { p.SetString("changed"); },
         [](EveryVariable& v, Parameter&) { return v.extended == "changed"; }},
        {9, "1.000, 2.000",
         [](Parameter& p) {
             p.SetVector2(Vector2f{{8, 9}});
         },
         [](EveryVariable& v, Parameter&) { return v.vector2.values[1] == 9; }},
        {10, "1.500, -0.000, 2.000",
         [](Parameter& p) {
             p.SetVector3(Vector3f{{8, 9, 10}});
         },
         [](EveryVariable& v, Parameter&) { return v.vector3.values[2] == 10; }},
        {11, "1.000, 2.000, 3.000, 4.000",
         [](Parameter& p) {
             p.SetVector4(Vector4f{{8, 9, 10, 11}});
         },
         [](EveryVariable& v, Parameter&) { return v.vector4.values[3] == 11; }},
        {12, "2x2 Matrix",
         [](Parameter& p) {
             p.SetMatrix22(Matrix22f{{5, 5, 5, 5}});
         },
         [](EveryVariable& v, Parameter&) { return v.matrix22.values[3] == 5; }},
        {13, "3x3 Matrix",
         [](Parameter& p) {
             p.SetMatrix33(Matrix33f{{5, 5, 5, 5, 5, 5, 5, 5, 5}});
         },
         [](EveryVariable& v, Parameter&) { return v.matrix33.values[8] == 5; }},
        {14, "4x4 Matrix",
         [](Parameter& p) {
             // The last element differs from the rest, so finding 6 at index 15 shows that the
             // final value landed in its place.
             p.SetMatrix44(Matrix44f{{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6}});
         },
         [](EveryVariable& v, Parameter&) { return v.matrix44.values[15] == 6; }},
        {15, "ParameterList", [&elsewhere](Parameter& p) { p.SetList(&elsewhere); },
         [&elsewhere](EveryVariable&, Parameter& p)
         {
             ParameterList* held = nullptr;
             p.GetList(&held);
             return held == &elsewhere;
         }},
        {16, "B",
         [](Parameter& p)
         {
             // This local is gone before the row's check reads the module's choices, so "X" has to
             // survive in the module's own variable.
             DoubleZeroString choices;
             choices.Add("X");
             static_cast<DynamicListParameter&>(p).SetChoices(choices);
             p.SetInt(0);
         },
         [](EveryVariable& v, Parameter&) {
             return v.choice == 0 && v.choices.GetCount() == 1 &&
                    std::string(v.choices.Get(0)) == "X";
         }},
    };
    ASSERT_EQ(15u, list->GetCount());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        Parameter* parameter = list->FindByID(c.id);
        ASSERT_NE(nullptr, parameter);
        // Ids double as type numbers here, which is why the table has gaps at 6 and 8.
        EXPECT_EQ(c.id, static_cast<int>(parameter->GetType()));
        // The starting text shows whether ToString writes anything: the colour row expects "abc"
        // back untouched, while the others expect it replaced.
        vek::BasicString text("abc");
        parameter->ToString(text);
        EXPECT_EQ(c.text, text);
        c.set(*parameter);
        EXPECT_TRUE(c.changed(*variables, *parameter));
    }
    // Every value set reached the module's observer; new choices are no value.
    EXPECT_EQ(15u, countWatched("module OnValueChanged"));
    // Fifteen value changes give one update each, and SetChoices in the last row adds the
    // sixteenth.
    EXPECT_EQ(16u, countWatched("module OnUpdate"));
}

TEST_F(CrossModuleParameters, ObserversOnBothSidesAreCalled)
{
    Log log;
    RecordingObserver host(log, "host");
    list->AddObserverToAll(&host);

    // The module's observer refuses -1 for a change made here...
    list->FindByID(0)->SetInt(-1);
    EXPECT_EQ(-5, variables->integer);
    EXPECT_EQ(1u, countWatched("module ValidateInt"));
    // The refusal came before this side was asked, so there is no host ValidateInt, yet OnUpdate
    // is still sent.
    EXPECT_EQ((Log{"host OnUpdate"}), log);

    // ...and this side's observer hears of a change made in the module.
    log.clear();
    setIntegerHere(7);
    EXPECT_EQ(7, variables->integer);
    EXPECT_EQ((Log{"host ValidateInt", "host OnValueChanged", "host OnUpdate"}), log);
    // The list lives until TearDown, longer than this observer and its log, so the observer is
    // taken off first.
    list->RemoveObserverFromAll(&host);
}

TEST_F(CrossModuleParameters, ValuesCopiedFromAListMadeHere)
{
    EveryVariable mine;
    mine.integer = 11;
    mine.text = "mine";
    mine.vector3 = {{3, 2, 1}};
    ParameterList source;
    PublishEvery(source, mine, nullptr);
    list->CopyValuesFrom(&source);
    EXPECT_EQ(11, variables->integer);
    EXPECT_EQ("mine", variables->text);
    EXPECT_EQ(1, variables->vector3.values[2]);
    // The nested list and the choices are the module's, only referred to.
    ParameterList* held = nullptr;
    list->FindByID(15)->GetList(&held);
    // The copy carried over the address of the nested list, not its contents.
    EXPECT_EQ(&mine.nested, held);
}

} // namespace
