#pragma once

// Every way a sub-list parameter gets its list, each tried with a list that would then hold
// itself, directly or through another list. Each attempt is refused; what remains is a tree
// that every walk (observers, archives, the registry, the command's views) finishes.

#include "parameters/ParameterList.h"
#include "parameters/SubListParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Three lists for the attempts: Root holds the Int A, Inner the Int B, Spare nothing.
struct Nest
{
    Nest()
    {
        root.SetName("Root");
        inner.SetName("Inner");
        spare.SetName("Spare");
        root.AddInt(1, "A", "", &a, nullptr);
        inner.AddInt(1, "B", "", &b, nullptr);
    }

    int a = 1;
    int b = 2;
    ParameterList root;
    ParameterList inner;
    ParameterList spare;
};

struct NestingAttempt
{
    const char* name;
    void (*attempt)(Nest&);
    // The tree below Root afterwards (see Shape).
    const char* shape;
};

inline const std::vector<NestingAttempt>& NestingAttempts()
{
    static const std::vector<NestingAttempt> attempts = {
        {"AddSubList of the list itself",
         [](Nest& n) { n.root.AddSubList(2, &n.root, nullptr, false, true); }, "Root[A,-]"},
        {"AddSubList of a list that holds it",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.inner.AddSubList(2, &n.root, nullptr, false, true);
         },
         "Root[A,Inner[B,-]]"},
        {"AddParameter of a sub-list parameter holding the list itself",
         [](Nest& n) { n.root.AddParameter(new SubListParameter(&n.root, false)); }, "Root[A,-]"},
        {"AddParameter of a sub-list parameter holding a list that holds it",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.inner.AddParameter(new SubListParameter(&n.root, false));
         },
         "Root[A,Inner[B,-]]"},
        {"SetList of the list that holds the parameter",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.root.FindByID(2)->SetList(&n.root);
         },
         "Root[A,Inner[B]]"},
        {"SetList of a list that holds it through another",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.inner.AddSubList(2, &n.spare, nullptr, false, true);
             n.inner.FindByID(2)->SetList(&n.root);
         },
         "Root[A,Inner[B,Spare[]]]"},
        {"SetValuePointer to a list that holds it through another",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.inner.AddSubList(2, &n.spare, nullptr, false, true);
             n.inner.FindByID(2)->SetValuePointer(&n.root);
         },
         "Root[A,Inner[B,Spare[]]]"},
        {"CopyValueFrom a parameter holding the list that holds it",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             SubListParameter source(&n.root, false);
             n.root.FindByID(2)->CopyValueFrom(&source);
         },
         "Root[A,Inner[B]]"},
        {"CopyValuesFrom a list whose parameter holds a list that holds the target",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.inner.AddSubList(2, &n.spare, nullptr, false, true);
             ParameterList source;
             source.AddSubList(2, &n.root, nullptr, false, true);
             n.inner.CopyValuesFrom(&source);
         },
         "Root[A,Inner[B,Spare[]]]"},
        // Not a cycle: one list nested twice, and a sub-list moved to a list beside it.
        {"the same list nested twice",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.root.AddSubList(3, &n.inner, nullptr, false, true);
         },
         "Root[A,Inner[B],Inner[B]]"},
        {"SetList of a list beside it",
         [](Nest& n)
         {
             n.root.AddSubList(2, &n.inner, nullptr, false, true);
             n.root.FindByID(2)->SetList(&n.spare);
         },
         "Root[A,Spare[]]"},
    };
    return attempts;
}

// Makes each attempt on a fresh Nest and hands both to `check`, under the attempt's name.
template <class Check> void ForEachNestingAttempt(Check check)
{
    for (const NestingAttempt& attempt : NestingAttempts())
    {
        SCOPED_TRACE(attempt.name);
        Nest n;
        attempt.attempt(n);
        check(attempt, n);
    }
}

// The tree below `list` as Name[entries], an entry being a parameter's name, a nested list's
// own tree, or "-" for a sub-list parameter that holds no list. Lists deeper than `depth` are
// written as "...", so that a list nested in itself shows instead of hanging the test.
inline std::string Shape(ParameterList* list, int depth = 8)
{
    if (depth == 0)
    {
        return "...";
    }
    std::string shape = std::string(list->GetName().c_str()) + "[";
    for (unsigned i = 0; i < list->GetCount(); ++i)
    {
        Parameter* parameter = list->GetAt(i);
        shape += i == 0 ? "" : ",";
        if (parameter->GetType() != ParameterType::SubList)
        {
            shape += parameter->GetName();
            continue;
        }
        ParameterList* nested = nullptr;
        parameter->GetList(&nested);
        shape += nested != nullptr ? Shape(nested, depth - 1) : "-";
    }
    return shape + "]";
}

// How many entries a shape has below its root: one per parameter, nested list and "-".
inline unsigned ShapeEntries(const std::string& shape)
{
    unsigned entries = 0;
    bool inName = false;
    for (char c : shape)
    {
        const bool separator = c == '[' || c == ']' || c == ',';
        entries += !separator && !inName ? 1 : 0;
        inName = !separator;
    }
    return entries - 1;
}
