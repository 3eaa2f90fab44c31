#include "parameters/IntParameter.h"
#include "parameters/ParameterList.h"
#include "parameters/RGBColorParameter.h"
#include "parameters/SubListParameter.h"
#include "tests/parameters/RecordingObserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

TEST(RGBColorParameter, StoresRedGreenBlueInThatOrder)
{
    RGBColorValue colour{0, 0, 0};
    RGBColorParameter parameter(&colour, false);
    parameter.SetRGBColor(RGBColorValue{255, 128, 0});
    unsigned char bytes[3];
    std::memcpy(bytes, &colour, sizeof(bytes));
    EXPECT_EQ(255, bytes[0]);
    EXPECT_EQ(128, bytes[1]);
    EXPECT_EQ(0, bytes[2]);
    // The 32-bit form: red in the low byte.
    EXPECT_EQ(0x0080FFu, colour.ToPacked());
    const RGBColorValue unpacked = RGBColorValue::FromPacked(0xFF123456u);
    EXPECT_EQ(0x56, unpacked.red);
    EXPECT_EQ(0x34, unpacked.green);
    EXPECT_EQ(0x12, unpacked.blue);
}

// A nested list of three parameters.
class SubList : public ::testing::Test
{
protected:
    SubList()
    {
        for (int& value : values)
        {
            nested.AddInt(1, "Inner", "", &value, nullptr);
        }
    }

    // Who tells `observer` of a change of the flags: the sub-list parameter and the nested
    // parameters.
    unsigned Reached()
    {
        log.clear();
        parameter.SetEnabled(true);
        for (unsigned i = 0; i < nested.GetCount(); ++i)
        {
            nested.GetAt(i)->SetEnabled(true);
        }
        return static_cast<unsigned>(log.size());
    }

    Log log;
    RecordingObserver observer{log, "o"};
    int values[3] = {1, 2, 3};
    ParameterList nested;
    SubListParameter parameter{&nested, false};
};

TEST_F(SubList, ObserversReachTheParametersOfTheHeldList)
{
    parameter.AddObserver(&observer);
    EXPECT_EQ(4u, Reached());
    parameter.RemoveObserver(&observer);
    EXPECT_EQ(0u, Reached());
}

// Changing the list moves no observer: the previous list keeps them, the new one has none.
TEST_F(SubList, SetListMovesNoObserver)
{
    parameter.AddObserver(&observer);
    int other = 0;
    ParameterList replacement;
    replacement.AddInt(1, "Other", "", &other, nullptr);
    parameter.SetList(&replacement);
    ParameterList* held = nullptr;
    parameter.GetList(&held);
    EXPECT_EQ(&replacement, held);
    EXPECT_EQ(4u, Reached());
    log.clear();
    replacement.GetAt(0)->SetEnabled(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(SubList, WithoutAListThereIsNothingToForwardOrReplace)
{
    parameter.SetList(nullptr);
    parameter.AddObserver(&observer);
    EXPECT_EQ(1u, Reached());
    parameter.SetList(&nested);
    ParameterList* held = &nested;
    parameter.GetList(&held);
    EXPECT_EQ(&nested, held); // untouched: the parameter holds nothing
    parameter.GetList(nullptr);
}

// A list that holds the parameter would nest itself: refused like a value a validator refuses,
// before any validator is asked.
TEST(SubListParameter, AListThatHoldsItIsRefusedLikeARefusedValue)
{
    Log log;
    RecordingObserver observer(log, "o");
    ParameterList outer;
    ParameterList other;
    outer.AddSubList(1, &other, &observer, false, true);
    Parameter* parameter = outer.FindByID(1);
    parameter->SetList(&outer);
    EXPECT_EQ(Log{"o OnUpdate"}, log);
    ParameterList* held = nullptr;
    parameter->GetList(&held);
    EXPECT_EQ(&other, held);
}

} // namespace
