/*
 * Keeps an ordered collection of typed parameters, releases them when it dies, and saves or
 * restores them through an Archive. A factory builds one parameter around the caller's value
 * pointer, sets it up and passes it to AddParameter, which takes over the reference. Write numbers
 * the records and Read matches them back by position first and by ID second, both using one format
 * version shared between lists. Lists can nest through sub-list parameters, and AddParameter and
 * AddSubList walk that tree first so that neither closes a loop. Loops over the contents mostly
 * use the virtual GetCount and GetAt, while FindByID and the destructor go straight to the stored
 * vector.
 */
#include "parameters/ParameterList.h"

#include "parameters/Archive.h"
#include "parameters/BoolParameter.h"
#include "parameters/DynamicListParameter.h"
#include "parameters/EnumParameter.h"
#include "parameters/ExtendedStringParameter.h"
#include "parameters/FloatParameter.h"
#include "parameters/IntParameter.h"
#include "parameters/MatrixParameter.h"
#include "parameters/ParameterListListener.h"
#include "parameters/RGBColorParameter.h"
#include "parameters/StringParameter.h"
#include "parameters/SubListParameter.h"
#include "parameters/VectorParameter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{

// One value for the whole program, not one per list: Read replaces it with the version found in an
// archive, and a later Write on any list stamps and uses whatever it holds then.
unsigned formatVersion = 2;

// The name has to be set before BeginGroup, since it labels the element that comes next. Each
// caller closes the group with its own EndGroup.
void OpenGroup(Archive* archive, const char* name)
{
    archive->SetElementName(name);
    archive->BeginGroup();
}

// The header: the format version and the number of records.
void SerializeHeader(Archive* archive, unsigned long& version, unsigned long& count)
{
    // Write and Read both pass through here, so the two directions cannot disagree on names or
    // order. The references are inputs when writing and outputs when reading; a value the archive
    // leaves untouched keeps what the caller put in it.
    OpenGroup(archive, "ParameterListHeader");
    archive->SetElementName("ImplementationVersion");
    archive->SerializeUnsignedLong(&version);
    archive->SetElementName("NumberOfParameters");
    archive->SerializeUnsignedLong(&count);
    archive->EndGroup();
}

// Lets unique_ptr give up a parameter through Release rather than delete, the same way the list's
// destructor does.
struct Releaser
{
    void operator()(Parameter* parameter) const { parameter->Release(); }
};

// A new parameter until the list takes it: a failure on the way gives it back.
using NewParameter = std::unique_ptr<Parameter, Releaser>;

// Forwarding keeps each argument's exact type and value category, so the constructor overload of P
// is chosen as if it were called directly, and a moved string arrives as a move.
template <class P, class... Arguments> NewParameter Make(Arguments&&... arguments)
{
    return NewParameter(new P(std::forward<Arguments>(arguments)...));
}

// The rest of a complete factory, once the parameter is made.
void SetUpAndAdd(ParameterList& list, NewParameter parameter, int id, const vek::BasicString& name,
                 const vek::BasicString& label, const vek::BasicString& description,
                 ParameterObserver* observer, bool readOnly, bool enabled)
{
    // If any of these setters throws, NewParameter still owns the parameter and releases it, so
    // the list never holds a half-prepared one.
    parameter->SetReadOnly(readOnly);
    parameter->SetEnabled(enabled);
    parameter->SetName(name);
    parameter->SetLabel(label);
    parameter->SetDescription(description);
    parameter->SetID(id);
    // The observer is attached after the setters, so nothing done during the setup can reach it. A
    // null observer means that nobody is attached.
    if (observer != nullptr)
    {
        parameter->AddObserver(observer);
    }
    // Ownership leaves the unique_ptr before AddParameter runs, because AddParameter itself
    // releases the parameter when storing fails. Passing get() instead would release it twice.
    list.AddParameter(parameter.release());
}

// The rest of a minimal factory: no identifier and no label.
void SetUpAndAdd(ParameterList& list, NewParameter parameter, const vek::BasicString& name,
                 const vek::BasicString& description, ParameterObserver* observer)
{
    // The ID, the label and the read-only and enabled states stay as the parameter's constructor
    // left them. A caller that needs any of these uses a complete form.
    parameter->SetName(name);
    parameter->SetDescription(description);
    if (observer != nullptr)
    {
        parameter->AddObserver(observer);
    }
    list.AddParameter(parameter.release());
}

// Whether `match` holds for a list reachable from `root`, `root` included. Each list is visited
// once: a list nested in several places costs one visit, and a cycle (which none of our
// parameters lets form, but a foreign one might) ends the walk instead of looping. The walk keeps
// its own stack, so a deep tree cannot exhaust the thread's.
template <class Match> bool AnyReachable(ParameterList* root, Match match)
{
    // Searched linearly for each list taken from the stack, so the cost grows with the square of
    // the number of lists; this suits trees with few lists.
    vek::Vector<ParameterList*> seen;
    vek::Vector<ParameterList*> pending;
    pending.push_back(root);
    while (!pending.empty())
    {
        ParameterList* list = pending.back();
        pending.pop_back();
        // The check is made when a list is taken out, not when it is put in, so one list may wait
        // here several times. If the root holds A and B and both hold C, C is pushed twice,
        // visited the first time and skipped the second.
        if (std::find(seen.begin(), seen.end(), list) != seen.end())
        {
            continue;
        }
        seen.push_back(list);
        // The match is tried before the children are collected, so a hit on the root returns
        // without looking at a single parameter.
        if (match(list))
        {
            return true;
        }
        for (unsigned i = 0; i < list->GetCount(); ++i)
        {
            Parameter* parameter = list->GetAt(i);
            // Stays null for parameters of other types and for a sub-list parameter that holds no
            // list, and neither adds anything to the walk.
            ParameterList* nested = nullptr;
            if (parameter != nullptr && parameter->GetType() == ParameterType::SubList)
            {
                parameter->GetList(&nested);
            }
            if (nested != nullptr)
            {
                pending.push_back(nested);
            }
        }
    }
    return false;
}

} // namespace

// Placeholder texts until SetName and SetLabel are called; the description starts out empty.
ParameterList::ParameterList() : name("noname"), label("noname") {}

ParameterList::~ParameterList()
{
    // Listeners are told first, while the parameters are still held. A derived part is already
    // gone by now, so virtual calls a listener makes on this list end in the versions of this
    // class. The index and the repeated size check keep the loop valid if a listener is added
    // during the call.
    for (size_t i = 0; i < listeners.size(); ++i)
    {
        listeners[i]->OnListDestroyed(this);
    }
    // Gives back the one reference AddParameter took for each entry. A parameter that others still
    // hold lives on.
    for (Parameter* parameter : parameters)
    {
        if (parameter != nullptr)
        {
            parameter->Release();
        }
    }
}

void ParameterList::SetName(const vek::BasicString& newName)
{
    name = newName;
}

void ParameterList::SetLabel(const vek::BasicString& newLabel)
{
    label = newLabel;
}

void ParameterList::SetDescription(const vek::BasicString& newDescription)
{
    description = newDescription;
}

const vek::BasicString& ParameterList::GetName()
{
    return name;
}

const vek::BasicString& ParameterList::GetLabel()
{
    return label;
}

const vek::BasicString& ParameterList::GetDescription()
{
    return description;
}

// One entry point for both directions: the archive decides whether the list is saved or loaded. A
// null archive does nothing.
void ParameterList::Serialize(Archive* archive)
{
    if (archive == nullptr)
    {
        return;
    }
    if (archive->IsWriting())
    {
        Write(archive);
    }
    else
    {
        Read(archive);
    }
}

// Starts at 2 and follows the last archive read, by whichever list read it.
unsigned ParameterList::GetFormatVersion()
{
    return formatVersion;
}

void ParameterList::Write(Archive* archive)
{
    // Gathered before the header is written, because the header's count must equal the number of
    // records that follow. With three slots of which the middle one is empty, the count is 2 and
    // the third parameter becomes record 1.
    vek::Vector<Parameter*> records;
    for (unsigned i = 0; i < GetCount(); ++i)
    {
        if (Parameter* parameter = GetAt(i))
        {
            records.push_back(parameter);
        }
    }
    unsigned long version = formatVersion;
    unsigned long count = static_cast<unsigned long>(records.size());
    SerializeHeader(archive, version, count);
    OpenGroup(archive, "ParameterList");
    for (Parameter* parameter : records)
    {
        OpenGroup(archive, "Parameter");
        // -1 is stored as 4294967295.
        unsigned long id = static_cast<uint32_t>(parameter->GetID());
        archive->SetElementName("ParameterID");
        archive->SerializeUnsignedLong(&id);
        parameter->Serialize(archive, formatVersion);
        archive->EndGroup();
    }
    archive->EndGroup();
}

void ParameterList::Read(Archive* archive)
{
    // These starting values stand if the archive supplies nothing: the version stays as it was,
    // and a count of 0 means that no record is read.
    unsigned long version = formatVersion;
    unsigned long count = 0;
    SerializeHeader(archive, version, count);
    // Has to come before the loop, since each parameter is told this version to know how its
    // record was laid out.
    formatVersion = static_cast<uint32_t>(version);
    OpenGroup(archive, "ParameterList");
    // The count is cut to 32 bits, so where unsigned long is wider the upper half is ignored.
    for (unsigned long i = 0; i < static_cast<uint32_t>(count); ++i)
    {
        OpenGroup(archive, "Parameter");
        // An ID the archive does not supply therefore reads as -1.
        unsigned long stored = UINT32_MAX;
        archive->SetElementName("ParameterID");
        archive->SerializeUnsignedLong(&stored);
        // Undoes the conversion in Write: 4294967295 becomes -1 again, and IDs from 0 upwards pass
        // through unchanged.
        const int id = static_cast<int>(static_cast<uint32_t>(stored));
        // The same position is tried first, which is quick for an unchanged list and also keeps
        // parameters with equal IDs apart, as FindByID would return the first of them each time.
        // If the order has changed, the ID decides: with records 5, 7 and a list holding 7, 5,
        // record 0 finds 7 at its position, and the search then returns the parameter at index 1.
        Parameter* target = GetAt(static_cast<unsigned>(i));
        if (target == nullptr || target->GetID() != id)
        {
            target = FindByID(id);
        }
        // A record without a parameter is passed over: its group is closed unread.
        if (target != nullptr)
        {
            target->Serialize(archive, formatVersion);
        }
        archive->EndGroup();
    }
    archive->EndGroup();
}

// Counts slots, so an empty one is included; callers still have to check what GetAt returns.
unsigned ParameterList::GetCount()
{
    return static_cast<unsigned>(parameters.size());
}

// An index past the end gives null instead of failing. Read depends on this when an archive has
// more records than the list has parameters.
Parameter* ParameterList::GetAt(unsigned index)
{
    return index < parameters.size() ? parameters[index] : nullptr;
}

// With duplicate IDs the earliest parameter wins. The search uses the stored vector, so a derived
// list that overrides only GetAt does not change its result.
Parameter* ParameterList::FindByID(int id)
{
    for (Parameter* parameter : parameters)
    {
        if (parameter != nullptr && parameter->GetID() == id)
        {
            return parameter;
        }
    }
    return nullptr;
}

void ParameterList::AddObserverToAll(ParameterObserver* observer)
{
    // GetCount and GetAt are virtual: a derived list may answer differently at every step.
    for (unsigned i = 0; i < GetCount(); ++i)
    {
        if (Parameter* parameter = GetAt(i))
        {
            parameter->AddObserver(observer);
        }
    }
}

void ParameterList::RemoveObserverFromAll(ParameterObserver* observer)
{
    for (unsigned i = 0; i < GetCount(); ++i)
    {
        if (Parameter* parameter = GetAt(i))
        {
            parameter->RemoveObserver(observer);
        }
    }
}

// Pairs parameters by ID, not by position. With source IDs 1, 2, 3 and target IDs 2, 4, only 2 is
// copied; 4 keeps its value, and 1 and 3 are ignored. If the source repeats an ID, each copy goes
// to the same target and the last one remains.
void ParameterList::CopyValuesFrom(ParameterList* source)
{
    if (source == nullptr)
    {
        return;
    }
    // Copying notifies the target's observers, which may do anything to the source: read its
    // count again at every step.
    for (unsigned i = 0; i < source->GetCount(); ++i)
    {
        Parameter* from = source->GetAt(i);
        if (from == nullptr)
        {
            continue;
        }
        if (Parameter* to = FindByID(from->GetID()))
        {
            to->CopyValueFrom(from);
        }
    }
}

// Takes over the caller's reference whatever the outcome: the parameter is either stored or
// released, so the caller must not release it after a failure. A null is ignored.
void ParameterList::AddParameter(Parameter* parameter)
{
    if (parameter == nullptr)
    {
        return;
    }
    // Nested in itself, a list would make every walk of the tree endless (observers, archives,
    // the registry): a sub-list parameter that would do that comes in holding no list.
    if (parameter->GetType() == ParameterType::SubList)
    {
        ParameterList* held = nullptr;
        parameter->GetList(&held);
        // The walk starts at the held list itself, so this also catches a parameter that holds
        // this very list, not just one nested further down.
        if (held != nullptr && held->ReachesList(this))
        {
            // Only the link is dropped. The parameter is still appended and keeps its ID and its
            // place in the order.
            parameter->SetValuePointer(nullptr);
        }
    }
    try
    {
        // Growing the vector can throw, and at this point nobody else owns the parameter.
        parameters.push_back(parameter);
    }
    catch (...)
    {
        parameter->Release();
        throw;
    }
}

// A list reaches itself, so the answer is true when the argument is this list.
bool ParameterList::ReachesList(ParameterList* list)
{
    return AnyReachable(this, [list](ParameterList* reached) { return reached == list; });
}

// Looks for the very same object, at this level or in nested lists; a different parameter with an
// equal ID does not count.
bool ParameterList::ReachesParameter(Parameter* parameter)
{
    return AnyReachable(this,
                        [parameter](ParameterList* reached)
                        {
                            for (unsigned i = 0; i < reached->GetCount(); ++i)
                            {
                                if (reached->GetAt(i) == parameter)
                                {
                                    return true;
                                }
                            }
                            return false;
                        });
}

// The pointer is kept as it is and the destructor calls through it, so a registered listener has
// to live at least as long as the list. Adding one twice gets it called twice.
void ParameterList::AddListener(ParameterListListener* listener)
{
    if (listener != nullptr)
    {
        listeners.push_back(listener);
    }
}

// Factories. Short forms go through the complete form's virtual operation, so a derived list
// sees every parameter made.

void ParameterList::AddFloat(int id, vek::BasicString name, vek::BasicString label,
                             vek::BasicString description, float* value,
                             ParameterObserver* observer, bool readOnly, bool enabled)
{
    // The forms that take an ID pass false here; only the minimal forms let the caller choose the
    // standalone flag.
    SetUpAndAdd(*this, Make<FloatParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddFloat(int id, vek::BasicString name, vek::BasicString description,
                             float* value, ParameterObserver* observer)
{
    // The name doubles as the label, and the parameter is writable and enabled. The other short
    // forms fill in the same defaults. The name is copied for both arguments, because moving it
    // into one could leave the other empty.
    AddFloat(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddFloat(vek::BasicString name, vek::BasicString description, float* value,
                             ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<FloatParameter>(value, standalone), name, description, observer);
}

void ParameterList::AddInt(int id, vek::BasicString name, vek::BasicString label,
                           vek::BasicString description, int* value, ParameterObserver* observer,
                           bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<IntParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddInt(int id, vek::BasicString name, vek::BasicString description, int* value,
                           ParameterObserver* observer)
{
    AddInt(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddInt(vek::BasicString name, vek::BasicString description, int* value,
                           ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<IntParameter>(value, standalone), name, description, observer);
}

void ParameterList::AddBool(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, bool* value, ParameterObserver* observer,
                            bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<BoolParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddBool(int id, vek::BasicString name, vek::BasicString description,
                            bool* value, ParameterObserver* observer)
{
    AddBool(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddBool(vek::BasicString name, vek::BasicString description, bool* value,
                            ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<BoolParameter>(value, standalone), name, description, observer);
}

void ParameterList::AddString(int id, vek::BasicString name, vek::BasicString label,
                              vek::BasicString description, vek::BasicString* value,
                              ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<StringParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddString(int id, vek::BasicString name, vek::BasicString description,
                              vek::BasicString* value, ParameterObserver* observer)
{
    AddString(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddString(vek::BasicString name, vek::BasicString description,
                              vek::BasicString* value, ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<StringParameter>(value, standalone), name, description, observer);
}

void ParameterList::AddExtendedString(int id, vek::BasicString name, vek::BasicString label,
                                      vek::BasicString description, vek::BasicString extraText,
                                      vek::BasicString* value, ParameterObserver* observer,
                                      bool readOnly, bool enabled)
{
    // The extra text is this function's own copy and is used nowhere else in the call, so it can
    // be moved whatever order the arguments are evaluated in.
    SetUpAndAdd(*this, Make<ExtendedStringParameter>(std::move(extraText), value, false), id, name,
                label, description, observer, readOnly, enabled);
}

void ParameterList::AddExtendedString(int id, vek::BasicString name, vek::BasicString description,
                                      vek::BasicString extraText, vek::BasicString* value,
                                      ParameterObserver* observer)
{
    AddExtendedString(id, name, name, description, extraText, value, observer, false, true);
}

void ParameterList::AddExtendedString(vek::BasicString name, vek::BasicString description,
                                      vek::BasicString extraText, vek::BasicString* value,
                                      ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<ExtendedStringParameter>(std::move(extraText), value, standalone), name,
                description, observer);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, const DoubleZeroString* entries,
                            int* value, ParameterObserver* observer, bool readOnly, bool enabled)
{
    // Enum entries come in three shapes: a DoubleZeroString, a pair of vectors, or a single text.
    // Each has its own complete form, and the type of the argument selects the matching
    // EnumParameter constructor.
    SetUpAndAdd(*this, Make<EnumParameter>(entries, value, false), id, name, label, description,
                observer, readOnly, enabled);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, vek::Vector<vek::BasicString> entries,
                            vek::Vector<vek::BasicString> values, int* value,
                            ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<EnumParameter>(entries, values, value, false), id, name, label,
                description, observer, readOnly, enabled);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, vek::BasicString entryText, int* value,
                            ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<EnumParameter>(entryText, value, false), id, name, label, description,
                observer, readOnly, enabled);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString description,
                            const DoubleZeroString* entries, int* value,
                            ParameterObserver* observer)
{
    AddEnum(id, name, name, description, entries, value, observer, false, true);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString description,
                            vek::Vector<vek::BasicString> entries,
                            vek::Vector<vek::BasicString> values, int* value,
                            ParameterObserver* observer)
{
    // Both vectors are local copies that are passed on once, so moving them avoids copying each
    // string again. The name goes out twice and has to be copied.
    AddEnum(id, name, name, description, std::move(entries), std::move(values), value, observer,
            false, true);
}

void ParameterList::AddEnum(int id, vek::BasicString name, vek::BasicString description,
                            vek::BasicString entryText, int* value, ParameterObserver* observer)
{
    AddEnum(id, name, name, description, std::move(entryText), value, observer, false, true);
}

void ParameterList::AddEnum(vek::BasicString name, vek::BasicString description,
                            vek::BasicString entryText, int* value, ParameterObserver* observer,
                            bool standalone)
{
    // Of the three entry shapes, only the single text has a minimal form without an ID.
    SetUpAndAdd(*this, Make<EnumParameter>(entryText, value, standalone), name, description,
                observer);
}

void ParameterList::AddDynamicList(int id, vek::BasicString name, vek::BasicString label,
                                   vek::BasicString description, DoubleZeroString* choices,
                                   int* value, ParameterObserver* observer, bool readOnly,
                                   bool enabled)
{
    SetUpAndAdd(*this, Make<DynamicListParameter>(choices, value, false), id, name, label,
                description, observer, readOnly, enabled);
}

void ParameterList::AddRGBColor(int id, vek::BasicString name, vek::BasicString label,
                                vek::BasicString description, RGBColorValue* value,
                                ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<RGBColorParameter>(value, false), id, name, label, description,
                observer, readOnly, enabled);
}

void ParameterList::AddRGBColor(int id, vek::BasicString name, vek::BasicString description,
                                RGBColorValue* value, ParameterObserver* observer)
{
    AddRGBColor(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddRGBColor(vek::BasicString name, vek::BasicString description,
                                RGBColorValue* value, ParameterObserver* observer, bool standalone)
{
    SetUpAndAdd(*this, Make<RGBColorParameter>(value, standalone), name, description, observer);
}

void ParameterList::AddVector4(int id, vek::BasicString name, vek::BasicString label,
                               vek::BasicString description, Vector4f* value,
                               ParameterObserver* observer, bool readOnly, bool enabled)
{
    // The vector forms share one parameter class, and the type of the value pointer alone tells it
    // the dimension. Make preserves that type, so even a null pointer still selects the right
    // constructor.
    SetUpAndAdd(*this, Make<VectorParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddVector3(int id, vek::BasicString name, vek::BasicString label,
                               vek::BasicString description, Vector3f* value,
                               ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<VectorParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddVector2(int id, vek::BasicString name, vek::BasicString label,
                               vek::BasicString description, Vector2f* value,
                               ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<VectorParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddVector4(int id, vek::BasicString name, vek::BasicString description,
                               Vector4f* value, ParameterObserver* observer)
{
    AddVector4(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddVector3(int id, vek::BasicString name, vek::BasicString description,
                               Vector3f* value, ParameterObserver* observer)
{
    AddVector3(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddVector2(int id, vek::BasicString name, vek::BasicString description,
                               Vector2f* value, ParameterObserver* observer)
{
    AddVector2(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddMatrix44(int id, vek::BasicString name, vek::BasicString label,
                                vek::BasicString description, Matrix44f* value,
                                ParameterObserver* observer, bool readOnly, bool enabled)
{
    // As with the vectors, the pointer type carries the matrix size: the 44, 33 and 22 forms
    // differ in nothing else.
    SetUpAndAdd(*this, Make<MatrixParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddMatrix33(int id, vek::BasicString name, vek::BasicString label,
                                vek::BasicString description, Matrix33f* value,
                                ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<MatrixParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddMatrix22(int id, vek::BasicString name, vek::BasicString label,
                                vek::BasicString description, Matrix22f* value,
                                ParameterObserver* observer, bool readOnly, bool enabled)
{
    SetUpAndAdd(*this, Make<MatrixParameter>(value, false), id, name, label, description, observer,
                readOnly, enabled);
}

void ParameterList::AddMatrix44(int id, vek::BasicString name, vek::BasicString description,
                                Matrix44f* value, ParameterObserver* observer)
{
    AddMatrix44(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddMatrix33(int id, vek::BasicString name, vek::BasicString description,
                                Matrix33f* value, ParameterObserver* observer)
{
    AddMatrix33(id, name, name, description, value, observer, false, true);
}

void ParameterList::AddMatrix22(int id, vek::BasicString name, vek::BasicString description,
                                Matrix22f* value, ParameterObserver* observer)
{
    AddMatrix22(id, name, name, description, value, observer, false, true);
}

// Takes its name, label and description from the nested list instead of from the caller. If A
// already holds B, calling this on B with A finds B reachable from A, so B gains a parameter with
// the given ID but no list.
void ParameterList::AddSubList(int id, ParameterList* list, ParameterObserver* observer,
                               bool readOnly, bool enabled)
{
    // A list that holds this one is refused before anything reaches it, the observer included.
    if (list != nullptr && list->ReachesList(this))
    {
        list = nullptr;
    }
    // Without a list there are no texts to take: the parameter keeps empty ones.
    const vek::BasicString none;
    SetUpAndAdd(*this, Make<SubListParameter>(list, false), id,
                list != nullptr ? list->GetName() : none, list != nullptr ? list->GetLabel() : none,
                list != nullptr ? list->GetDescription() : none, observer, readOnly, enabled);
}
