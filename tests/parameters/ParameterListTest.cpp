/*
 * Tests how a parameter list is filled, searched, copied, nested, archived and destroyed.
 * Parameters are bound to plain variables, and a recording observer, listener or archive writes
 * what it hears into a string log that is compared whole, so the order of calls counts as much as
 * the values. Since set-up may log as well, several tests clear the log just before the step they
 * examine. The factory test runs a table of add calls against one shared list, while the nesting
 * test takes its cases from the attempts header and walks each resulting tree with the helpers
 * defined here.
 */
#include "parameters/ParameterList.h"
#include "parameters/EnumParameter.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterListListener.h"
#include "tests/parameters/EveryParameter.h"
#include "tests/parameters/NestingAttempts.h"
#include "tests/parameters/RecordingArchive.h"
#include "tests/parameters/RecordingObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// The label falls back to the same text as the name, whereas the description starts empty.
TEST(ParameterList, ANewListIsNamedNonameAndEmpty)
{
    ParameterList list;
    EXPECT_EQ("noname", list.GetName());
    EXPECT_EQ("noname", list.GetLabel());
    EXPECT_EQ("", list.GetDescription());
    EXPECT_EQ(0u, list.GetCount());
    // An index at or past the count gives null instead of failing, so index 0 is already out of
    // range here.
    EXPECT_EQ(nullptr, list.GetAt(0));
    // Adding null is ignored: the count stays 0 and no empty slot appears that a later walk would
    // have to skip.
    list.AddParameter(nullptr);
    EXPECT_EQ(0u, list.GetCount());
}

// Counts what reaches the virtual operations a derived list may replace.
class CountingList : public ParameterList
{
public:
    using ParameterList::AddFloat;
    // Counts and then forwards. Without the forwarding the base list would stay empty and the
    // count check after each factory would fail. The base class's own factories reach this
    // override through virtual dispatch, which is what the counter proves.
    void AddParameter(Parameter* parameter) override
    {
        ++added;
        ParameterList::AddParameter(parameter);
    }
    // Overrides just the complete overload. Declaring any AddFloat here hides the base overloads
    // of that name, so the using-declaration above is needed for the short and minimal calls to
    // compile on a CountingList.
    void AddFloat(int id, vek::BasicString name, vek::BasicString label,
                  vek::BasicString description, float* value, ParameterObserver* observer,
                  bool readOnly, bool enabled) override
    {
        ++completeFloats;
        ParameterList::AddFloat(id, name, label, description, value, observer, readOnly, enabled);
    }

    int added = 0;
    // Rises for the complete form called directly and for the short form that forwards to it. The
    // minimal form does not pass through here, so one run over the table leaves 2.
    int completeFloats = 0;
};

// Selects which identifier, label and flags the factory test expects. The trace message prints the
// enumerator as a number, so form 0 is Complete, 1 is Short and 2 is Minimal.
enum Form
{
    Complete,
    Short,
    Minimal
};

// One row of the factory table: the call to make and what the resulting parameter must look like.
// Both functions receive the EveryVariable at call time, so the table holds no pointers into a
// particular instance.
struct Factory
{
    // More than a label for the trace: the test compares it with "Enum from sequences" to decide
    // whether the enum must have values, so renaming that row changes the expectation.
    const char* name;
    Form form;
    ParameterType type;
    std::function<void(ParameterList&, EveryVariable&, ParameterObserver*)> add;
    // Gives the address the parameter must be bound to, erased to void* so that rows of different
    // variable types can share one field and be compared with GetValuePointer.
    std::function<void*(EveryVariable&)> variable;
};

// Every factory: complete forms with identifier 7, "Name", "Label", "Description", read-only
// and disabled; short forms with 7, "Name", "Description"; minimal forms standalone.
std::vector<Factory> EveryFactory()
{
    using T = ParameterType;
    using L = ParameterList;
    using V = EveryVariable;
    using O = ParameterObserver;
    // The lambdas below capture this list and the two sequences by value, because they run after
    // this function has returned and its locals are gone.
    DoubleZeroString entries;
    entries.Add("A");
    entries.Add("B");
    const vek::Vector<vek::BasicString> texts = {"A", "B"};
    // Parallel to the texts, two of each. Passing values is what makes HasValues true; the list
    // and text forms of the enum leave it false.
    const vek::Vector<vek::BasicString> values = {"0", "1"};
    return {
        {"Float", Complete, T::Float,
         [](L& l, V& v, O* o)
         { l.AddFloat(7, "Name", "Label", "Description", &v.real, o, true, false); },
         [](V& v) { return &v.real; }},
        {"Float", Short, T::Float,
         [](L& l, V& v, O* o) { l.AddFloat(7, "Name", "Description", &v.real, o); },
         [](V& v) { return &v.real; }},
        {"Float", Minimal, T::Float,
         [](L& l, V& v, O* o) { l.AddFloat("Name", "Description", &v.real, o, true); },
         [](V& v) { return &v.real; }},
        {"Int", Complete, T::Int,
         [](L& l, V& v, O* o)
         { l.AddInt(7, "Name", "Label", "Description", &v.integer, o, true, false); },
         [](V& v) { return &v.integer; }},
        {"Int", Short, T::Int,
         [](L& l, V& v, O* o) { l.AddInt(7, "Name", "Description", &v.integer, o); },
         [](V& v) { return &v.integer; }},
        {"Int", Minimal, T::Int,
         [](L& l, V& v, O* o) { l.AddInt("Name", "Description", &v.integer, o, true); },
         [](V& v) { return &v.integer; }},
        {"Bool", Complete, T::Bool,
         [](L& l, V& v, O* o)
         { l.AddBool(7, "Name", "Label", "Description", &v.flag, o, true, false); },
         [](V& v) { return &v.flag; }},
        {"Bool", Short, T::Bool,
         [](L& l, V& v, O* o) { l.AddBool(7, "Name", "Description", &v.flag, o); },
         [](V& v) { return &v.flag; }},
        {"Bool", Minimal, T::Bool,
         [](L& l, V& v, O* o) { l.AddBool("Name", "Description", &v.flag, o, true); },
         [](V& v) { return &v.flag; }},
        {"String", Complete, T::String,
         [](L& l, V& v, O* o)
         { l.AddString(7, "Name", "Label", "Description", &v.text, o, true, false); },
         [](V& v) { return &v.text; }},
        {"String", Short, T::String,
         [](L& l, V& v, O* o) { l.AddString(7, "Name", "Description", &v.text, o); },
         [](V& v) { return &v.text; }},
        {"String", Minimal, T::String,
         [](L& l, V& v, O* o) { l.AddString("Name", "Description", &v.text, o, true); },
         [](V& v) { return &v.text; }},
        {"ExtendedString", Complete, T::ExtendedString,
         [](L& l, V& v, O* o) {
             l.AddExtendedString(7, "Name", "Label", "Description", "extra", &v.extended, o, true,
                                 false);
         },
         [](V& v) { return &v.extended; }},
        {"ExtendedString", Short, T::ExtendedString,
         [](L& l, V& v, O* o)
         { l.AddExtendedString(7, "Name", "Description", "extra", &v.extended, o); },
         [](V& v) { return &v.extended; }},
        {"ExtendedString", Minimal, T::ExtendedString,
         [](L& l, V& v, O* o)
         { l.AddExtendedString("Name", "Description", "extra", &v.extended, o, true); },
         [](V& v) { return &v.extended; }},
        {"Enum from a list", Complete, T::Enum,
         [entries](L& l, V& v, O* o)
         { l.AddEnum(7, "Name", "Label", "Description", &entries, &v.selection, o, true, false); },
         [](V& v) { return &v.selection; }},
        {"Enum from sequences", Complete, T::Enum,
         [texts, values](L& l, V& v, O* o) {
             l.AddEnum(7, "Name", "Label", "Description", texts, values, &v.selection, o, true,
                       false);
         },
         [](V& v) { return &v.selection; }},
        {"Enum from a text", Complete, T::Enum,
         [](L& l, V& v, O* o)
         {
             // Each entry in the text ends with a semicolon, so "A;B;" yields two entries and the
             // trailing semicolon does not add an empty third.
             l.AddEnum(7, "Name", "Label", "Description", vek::BasicString("A;B;"), &v.selection, o,
                       true, false);
         },
         [](V& v) { return &v.selection; }},
        {"Enum from a list", Short, T::Enum,
         [entries](L& l, V& v, O* o)
         { l.AddEnum(7, "Name", "Description", &entries, &v.selection, o); },
         [](V& v) { return &v.selection; }},
        {"Enum from sequences", Short, T::Enum,
         [texts, values](L& l, V& v, O* o)
         { l.AddEnum(7, "Name", "Description", texts, values, &v.selection, o); },
         [](V& v) { return &v.selection; }},
        {"Enum from a text", Short, T::Enum,
         [](L& l, V& v, O* o)
         { l.AddEnum(7, "Name", "Description", vek::BasicString("A;B;"), &v.selection, o); },
         [](V& v) { return &v.selection; }},
        {"Enum from a text", Minimal, T::Enum,
         [](L& l, V& v, O* o) { l.AddEnum("Name", "Description", "A;B;", &v.selection, o, true); },
         [](V& v) { return &v.selection; }},
        {"DynamicList", Complete, T::DynamicList,
         [](L& l, V& v, O* o) {
             // Takes two variables: the list of choices and the selected index. The parameter's
             // value pointer is the index, so the row names choice and not choices as its bound
             // variable.
             l.AddDynamicList(7, "Name", "Label", "Description", &v.choices, &v.choice, o, true,
                              false);
         },
         [](V& v) { return &v.choice; }},
        {"RGBColor", Complete, T::RGBColor,
         [](L& l, V& v, O* o)
         { l.AddRGBColor(7, "Name", "Label", "Description", &v.colour, o, true, false); },
         [](V& v) { return &v.colour; }},
        {"RGBColor", Short, T::RGBColor,
         [](L& l, V& v, O* o) { l.AddRGBColor(7, "Name", "Description", &v.colour, o); },
         [](V& v) { return &v.colour; }},
        {"RGBColor", Minimal, T::RGBColor,
         [](L& l, V& v, O* o) { l.AddRGBColor("Name", "Description", &v.colour, o, true); },
         [](V& v) { return &v.colour; }},
        {"Vector4", Complete, T::Vector4,
         [](L& l, V& v, O* o)
         { l.AddVector4(7, "Name", "Label", "Description", &v.vector4, o, true, false); },
         [](V& v) { return &v.vector4; }},
        {"Vector3", Complete, T::Vector3,
         [](L& l, V& v, O* o)
         { l.AddVector3(7, "Name", "Label", "Description", &v.vector3, o, true, false); },
         [](V& v) { return &v.vector3; }},
        {"Vector2", Complete, T::Vector2,
         [](L& l, V& v, O* o)
         { l.AddVector2(7, "Name", "Label", "Description", &v.vector2, o, true, false); },
         [](V& v) { return &v.vector2; }},
        {"Vector4", Short, T::Vector4,
         [](L& l, V& v, O* o) { l.AddVector4(7, "Name", "Description", &v.vector4, o); },
         [](V& v) { return &v.vector4; }},
        {"Vector3", Short, T::Vector3,
         [](L& l, V& v, O* o) { l.AddVector3(7, "Name", "Description", &v.vector3, o); },
         [](V& v) { return &v.vector3; }},
        {"Vector2", Short, T::Vector2,
         [](L& l, V& v, O* o) { l.AddVector2(7, "Name", "Description", &v.vector2, o); },
         [](V& v) { return &v.vector2; }},
        {"Matrix44", Complete, T::Matrix44,
         [](L& l, V& v, O* o)
         { l.AddMatrix44(7, "Name", "Label", "Description", &v.matrix44, o, true, false); },
         [](V& v) { return &v.matrix44; }},
        {"Matrix33", Complete, T::Matrix33,
         [](L& l, V& v, O* o)
         { l.AddMatrix33(7, "Name", "Label", "Description", &v.matrix33, o, true, false); },
         [](V& v) { return &v.matrix33; }},
        {"Matrix22", Complete, T::Matrix22,
         [](L& l, V& v, O* o)
         { l.AddMatrix22(7, "Name", "Label", "Description", &v.matrix22, o, true, false); },
         [](V& v) { return &v.matrix22; }},
        {"Matrix44", Short, T::Matrix44,
         [](L& l, V& v, O* o) { l.AddMatrix44(7, "Name", "Description", &v.matrix44, o); },
         [](V& v) { return &v.matrix44; }},
        {"Matrix33", Short, T::Matrix33,
         [](L& l, V& v, O* o) { l.AddMatrix33(7, "Name", "Description", &v.matrix33, o); },
         [](V& v) { return &v.matrix33; }},
        {"Matrix22", Short, T::Matrix22,
         [](L& l, V& v, O* o) { l.AddMatrix22(7, "Name", "Description", &v.matrix22, o); },
         [](V& v) { return &v.matrix22; }},
    };
}

// Each factory binds the variable, sets the strings, flags and identifier its form says,
// registers the observer last (so it hears nothing of the set-up) and appends through the
// virtual AddParameter.
TEST(ParameterList, EveryFactoryInEveryForm)
{
    EveryVariable v;
    Log log;
    RecordingObserver observer(log, "o");
    CountingList list;
    const std::vector<Factory> factories = EveryFactory();
    for (const Factory& factory : factories)
    {
        SCOPED_TRACE(std::string(factory.name) + " form " + std::to_string(factory.form));
        // The count before the call is the index the new parameter will get, as factories append
        // at the end. The list keeps growing over the loop, and identifier 7 repeats, so FindByID
        // could not single out the new one.
        const unsigned count = list.GetCount();
        factory.add(list, v, &observer);
        ASSERT_EQ(count + 1, list.GetCount());
        Parameter* parameter = list.GetAt(count);
        EXPECT_TRUE(log.empty());

        EXPECT_EQ(factory.type, parameter->GetType());
        EXPECT_EQ(factory.variable(v), parameter->GetValuePointer());
        EXPECT_STREQ("Name", parameter->GetName());
        EXPECT_STREQ("Description", parameter->GetDescription());
        // The minimal form takes no identifier, and its parameter carries -1.
        EXPECT_EQ(factory.form == Minimal ? -1 : 7, parameter->GetID());
        // Without a label of its own the short form reuses the name, while the minimal form leaves
        // the label empty.
        EXPECT_STREQ(factory.form == Complete ? "Label"
                     : factory.form == Short  ? "Name"
                                              : "",
                     parameter->GetLabel());
        // Complete rows pass true and false as their last two arguments, giving read-only and
        // disabled. The other forms leave the parameter writable and enabled.
        EXPECT_EQ(factory.form == Complete, parameter->IsReadOnly());
        EXPECT_EQ(factory.form != Complete, parameter->IsEnabled());
        EXPECT_EQ(factory.form == Minimal, parameter->IsStandalone());
        if (factory.type == ParameterType::Enum)
        {
            EXPECT_EQ(2u, static_cast<EnumParameter*>(parameter)->GetEntryCount());
            EXPECT_EQ(std::string(factory.name) == "Enum from sequences",
                      static_cast<EnumParameter*>(parameter)->HasValues());
        }
        // Proves the observer was registered after all. Short and minimal parameters are already
        // enabled at this point, so SetEnabled reports an update even when the flag does not
        // change. One entry is expected because only the new parameter is touched.
        parameter->SetEnabled(true);
        EXPECT_EQ((Log{"o OnUpdate"}), log);
        // The next round starts by requiring an empty log, so this round's update must be dropped.
        log.clear();
    }
    // One AddParameter call per row: no factory bypasses the virtual method and none goes through
    // it twice.
    EXPECT_EQ(static_cast<int>(factories.size()), list.added);
    // Both float forms that carry an identifier went through the complete one.
    EXPECT_EQ(2, list.completeFloats);
}

// The last argument is false here, so it is the null variable that makes the parameter standalone.
// The factory test covers the other route, a bound variable with that argument set to true.
TEST(ParameterList, MinimalFormsWithNothingBoundAreStandalone)
{
    ParameterList list;
    list.AddInt("Name", "Description", nullptr, nullptr, false);
    EXPECT_TRUE(list.GetAt(0)->IsStandalone());
}

// Identifiers need not be unique. Two parameters share 3 and two minimal ones share -1, and in
// both cases the earlier one is returned; an identifier nobody has gives null.
TEST(ParameterList, FindByIDReturnsTheFirstMatchInListOrder)
{
    int values[4] = {};
    ParameterList list;
    list.AddInt("Minimal", "", &values[0], nullptr, false);
    list.AddInt(3, "First", "", &values[1], nullptr);
    list.AddInt(3, "Second", "", &values[2], nullptr);
    list.AddInt("Later minimal", "", &values[3], nullptr, false);
    EXPECT_STREQ("First", list.FindByID(3)->GetName());
    EXPECT_STREQ("Minimal", list.FindByID(-1)->GetName());
    EXPECT_EQ(nullptr, list.FindByID(4));
}

// Source and target overlap on purpose only in part. Identifiers 1 and 2 match in opposite order,
// 7 exists on both sides but as Float and Int, 9 is only in the source and 8 only in the target.
class CopyValues : public ::testing::Test
{
protected:
    CopyValues()
    {
        source.AddInt(2, "Two", "", &sourceInts[1], nullptr);
        source.AddInt(1, "One", "", &sourceInts[0], nullptr);
        source.AddFloat(7, "Float", "", &sourceReal, nullptr);
        source.AddInt(9, "Unmatched", "", &sourceInts[2], nullptr);
        target.AddInt(1, "One", "", &targetInts[0], &observer);
        target.AddInt(2, "Two", "", &targetInts[1], &observer);
        target.AddInt(7, "Int", "", &targetInts[2], &observer);
        target.AddInt(8, "Unmatched", "", &targetInts[3], &observer);
    }

    // Must be declared before the observer, which is constructed with a reference to it; members
    // are initialised in declaration order.
    Log log;
    RecordingObserver observer{log, "o"};
    // Indexed by identifier minus one for the first two, so identifier 1 supplies 10 and
    // identifier 2 supplies 20 although they are added in the reverse order.
    int sourceInts[3] = {10, 20, 90};
    float sourceReal = 7.5f;
    int targetInts[4] = {1, 2, 3, 4};
    // The lists come last, so they are destroyed first, while the variables and the observer their
    // parameters refer to still exist.
    ParameterList source;
    ParameterList target;
};

// Matched by identifier whatever the order; only between equal type codes; parameters without
// a match on either side are left alone.
TEST_F(CopyValues, MatchesByIdentifierAndType)
{
    target.CopyValuesFrom(&source);
    EXPECT_EQ(10, targetInts[0]);
    EXPECT_EQ(20, targetInts[1]);
    // Identifier 7 is found in the source, but as a Float holding 7.5, so the Int keeps 3 and is
    // not given a converted value.
    EXPECT_EQ(3, targetInts[2]);
    EXPECT_EQ(4, targetInts[3]);
    // A null source is accepted and does nothing.
    target.CopyValuesFrom(nullptr);
}

TEST_F(CopyValues, ARefusingOrReadOnlyTargetKeepsItsValue)
{
    target.FindByID(1)->SetReadOnly(true);
    observer.accepts = false;
    // Leaves only what the copy itself reports, whatever the change of the read-only flag has
    // logged.
    log.clear();
    target.CopyValuesFrom(&source);
    EXPECT_EQ(1, targetInts[0]);
    EXPECT_EQ(2, targetInts[1]);
    // Two parameters match in identifier and type, giving two pairs. Each attempt asks for
    // validation and ends with an update, but OnValueChanged is absent because neither value
    // changed.
    EXPECT_EQ((Log{"o ValidateInt", "o OnUpdate", "o ValidateInt", "o OnUpdate"}), log);
}

TEST(ParameterList, AddSubListNamesItAfterTheNestedListAndReachesItsParameters)
{
    int values[3] = {};
    ParameterList nested;
    nested.SetName("Display");
    nested.SetLabel("Display label");
    nested.SetDescription("Display settings");
    for (int& value : values)
    {
        // All three share identifier 1 and get no observer of their own, so the updates counted
        // below can only come from the registration AddSubList makes. They are reached by index,
        // since FindByID would return just the first.
        nested.AddInt(1, "Inner", "", &value, nullptr);
    }
    Log log;
    RecordingObserver observer(log, "o");
    ParameterList list;
    list.AddSubList(4, &nested, &observer, true, false);
    Parameter* parameter = list.FindByID(4);
    ASSERT_NE(nullptr, parameter);
    EXPECT_EQ(ParameterType::SubList, parameter->GetType());
    EXPECT_STREQ("Display", parameter->GetName());
    EXPECT_STREQ("Display label", parameter->GetLabel());
    EXPECT_STREQ("Display settings", parameter->GetDescription());
    EXPECT_TRUE(parameter->IsReadOnly());
    EXPECT_FALSE(parameter->IsEnabled());
    // Neither the set-up of the sub-list parameter nor the registration on the nested ones is
    // reported to the observer.
    EXPECT_TRUE(log.empty());
    for (unsigned i = 0; i < nested.GetCount(); ++i)
    {
        nested.GetAt(i)->SetEnabled(true);
    }
    EXPECT_EQ(Log(3, "o OnUpdate"), log);

    // Removing from the outer list reaches the nested parameters too.
    list.RemoveObserverFromAll(&observer);
    log.clear();
    nested.GetAt(0)->SetEnabled(true);
    // The sub-list parameter itself had the observer too, so it is checked along with a nested
    // one.
    parameter->SetEnabled(true);
    EXPECT_TRUE(log.empty());

    // Without a list there are no texts to take.
    list.AddSubList(5, nullptr, &observer, false, true);
    // The name is an empty string and not null, which EXPECT_STREQ would tell apart. The parameter
    // is added even though it holds no list.
    EXPECT_STREQ("", list.FindByID(5)->GetName());
}

// Calls `visit` with every parameter below `list`, once per place it appears, lists deeper
// than `depth` left out.
void ForEachBelow(ParameterList* list, const std::function<void(Parameter*)>& visit, int depth = 8)
{
    // A parameter is visited before the contents of its nested list. For Root[A,Inner[B],Inner[B]]
    // the visits are A, Inner, B, Inner, B, five in all, the same number ShapeEntries gives. The
    // depth limit makes the walk end even if a list did hold itself.
    for (unsigned i = 0; depth > 0 && i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        visit(parameter);
        // Starts as null and is asked of every parameter whatever its type, so one that supplies
        // no list ends the descent here.
        ParameterList* nested = nullptr;
        parameter->GetList(&nested);
        if (nested != nullptr)
        {
            ForEachBelow(nested, visit, depth - 1);
        }
    }
}

// The values a writing RecordingArchive was given, in order, to be handed out by a reading one.
std::vector<std::string> WrittenValues(const RecordingArchive& archive)
{
    std::vector<std::string> values;
    for (const std::string& line : archive.log)
    {
        // The kind is the text before the first space. Only that space splits the line, so a value
        // that contains spaces is kept whole.
        const std::string kind = line.substr(0, line.find(' '));
        // These kinds record structure or queries, not values. Letting one through would shift
        // each later value by one place for the reading archive.
        if (kind != "Name" && kind != "Begin" && kind != "End" && kind != "IsWriting")
        {
            values.push_back(line.substr(line.find(' ') + 1));
        }
    }
    return values;
}

// A list that would hold itself is refused in every way a sub-list gets its list, and the tree
// that remains is walked to its end by observers and archives, writing and reading.
TEST(ParameterList, NoListBecomesItsOwnDescendant)
{
    ForEachNestingAttempt(
        [](const NestingAttempt& attempt, Nest& n)
        {
            // Must stay the first check and stay fatal. Shape cuts off at its depth limit, but
            // Serialize and the observer walks below have no limit given here. The assertion
            // leaves only this lambda, so the remaining attempts still run.
            ASSERT_EQ(attempt.shape, Shape(&n.root));
            // For Root[A,Inner[B,-]] this is 4: A, Inner, B and the sub-list parameter without a
            // list.
            const unsigned entries = ShapeEntries(attempt.shape);

            Log log;
            RecordingObserver observer(log, "o");
            n.root.AddObserverToAll(&observer);
            ForEachBelow(&n.root, [](Parameter* parameter) { parameter->SetEnabled(true); });
            // One update per place visited. When Inner is nested twice, B is visited twice and
            // must log two of the five updates, so reaching it by two paths must not make the
            // observer hear each change twice.
            EXPECT_EQ(Log(entries, "o OnUpdate"), log);
            n.root.RemoveObserverFromAll(&observer);
            log.clear();
            ForEachBelow(&n.root, [](Parameter* parameter) { parameter->SetEnabled(true); });
            EXPECT_TRUE(log.empty());

            RecordingArchive written(true);
            n.root.Serialize(&written);
            const std::string shape = attempt.shape;
            // Each list in the tree, the root included, writes one header, and each parameter
            // writes one identifier. Root[A,Inner[B,-]] therefore gives two headers and four
            // identifiers; a list nested twice is written twice.
            EXPECT_EQ(
                std::count(shape.begin(), shape.end(), '['),
                std::count(written.log.begin(), written.log.end(), "Name ParameterListHeader"));
            EXPECT_EQ(entries, static_cast<unsigned>(std::count(
                                   written.log.begin(), written.log.end(), "Name ParameterID")));
            // Clears both variables so that the values checked after reading can only come from
            // the archive.
            n.a = 0;
            n.b = 0;
            // Hands the written values back in the same order, so reading has to walk the tree
            // exactly as writing did.
            RecordingArchive read(false, WrittenValues(written));
            n.root.Serialize(&read);
            EXPECT_EQ(1, n.a);
            // B is restored only if Inner is still below Root. In Root[A,-] and Root[A,Spare[]]
            // nothing reaches it, so it keeps the 0 set above.
            EXPECT_EQ(shape.find('B') != std::string::npos ? 2 : 0, n.b);
        });
}

class Listener : public ParameterListListener
{
public:
    explicit Listener(Log& log) : log(log) {}
    void OnListDestroyed(ParameterList* list) override
    {
        // The parameters are still there while the listeners are told.
        log.push_back("destroyed with " + std::to_string(list->GetCount()));
    }
    // Refers to the log the observer writes to as well, so calls from both would appear in one
    // sequence.
    Log& log;
};

// Destroying a list tells its listeners, then releases its parameters; the variables, nested
// lists, choices and observers, which are others', survive untouched.
TEST(ParameterList, DestructionReleasesOnlyWhatItOwns)
{
    EveryVariable v;
    Log log;
    RecordingObserver observer(log, "o");
    Listener first(log);
    Listener second(log);
    // Allocated on the heap so that the list can be destroyed in mid-test, with the variables,
    // listeners and observer still alive to be examined.
    auto* list = new ParameterList;
    list->AddListener(&first);
    // A null listener must be tolerated; only the two real ones appear in the log.
    list->AddListener(nullptr);
    list->AddListener(&second);
    PublishEvery(*list, v, &observer);
    log.clear();
    delete list;
    // PublishEvery adds fifteen parameters, and the one inside the nested list is not counted.
    // Comparing the whole log also shows that the observer hears nothing of the destruction.
    EXPECT_EQ((Log{"destroyed with 15", "destroyed with 15"}), log);
    EXPECT_EQ(-5, v.integer);
    EXPECT_EQ("text", v.text);
    EXPECT_EQ(2u, v.choices.GetCount());
    // The nested list and the observer still work together.
    log.clear();
    ASSERT_EQ(1u, v.nested.GetCount());
    // This parameter was created without an observer and got one when PublishEvery nested its
    // list. That registration outlives the outer list, so an accepted change is still validated,
    // reported as changed and followed by an update.
    v.nested.GetAt(0)->SetInt(10);
    EXPECT_EQ(10, v.inner);
    EXPECT_EQ((Log{"o ValidateInt", "o OnValueChanged", "o OnUpdate"}), log);
}

} // namespace
