/*
 * Holds what the parameter classes share: texts, flags, the observer list and the building blocks
 * of their archive records. The setters of derived classes run through Set in the header, which
 * asks the observers, stores and then calls Notify here. Records are built from OpenGroup, the
 * 32-bit helpers and SerializeText, each of which makes the same archive calls for writing and
 * reading. The typed accessors at the end are empty defaults that a class overrides for the types
 * it serves.
 */
#include "parameters/Parameter.h"

#include "common/src/base/memory/MemoryException.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Starts unbound, enabled and writable, with id -1 until SetID is called. Derived constructors
// call Bind afterwards.
Parameter::Parameter(bool standalone)
    : id(-1), standalone(standalone), enabled(true), readOnly(false), value(nullptr)
{
}

Parameter::~Parameter() = default;

void Parameter::SetName(vek::BasicString newName)
{
    name = std::move(newName);
}

void Parameter::SetLabel(vek::BasicString newLabel)
{
    label = std::move(newLabel);
}

void Parameter::SetDescription(vek::BasicString newDescription)
{
    description = std::move(newDescription);
}

const char* Parameter::GetName()
{
    return name.c_str();
}

const char* Parameter::GetLabel()
{
    return label.c_str();
}

const char* Parameter::GetDescription()
{
    return description.c_str();
}

void Parameter::SetEnabled(bool newEnabled)
{
    enabled = newEnabled;
    // Sent after the flag is stored, so an observer that asks for it gets the new state.
    Notify(&ParameterObserver::OnUpdate);
}

void Parameter::SetReadOnly(bool newReadOnly)
{
    readOnly = newReadOnly;
    Notify(&ParameterObserver::OnUpdate);
}

bool Parameter::IsEnabled()
{
    return enabled;
}

bool Parameter::IsReadOnly()
{
    return readOnly;
}

void Parameter::AddObserver(ParameterObserver* observer)
{
    if (observer != nullptr &&
        std::find(observers.begin(), observers.end(), observer) == observers.end())
    {
        // An observer listed twice would be asked and notified twice for each change.
        observers.push_back(observer);
    }
}

void Parameter::RemoveObserver(ParameterObserver* observer)
{
    const auto found = std::find(observers.begin(), observers.end(), observer);
    if (found != observers.end())
    {
        *found = observers.back();
        // Removing B from A, B, C, D leaves A, D, C. The order in which validators are asked
        // changes with it.
        observers.pop_back();
    }
}

void Parameter::Release()
{
    // The parameter must have been created with `new`, and no pointer to it may be used after this
    // call. The virtual destructor makes this right for derived classes.
    delete this;
}

void Parameter::Notify(void (ParameterObserver::*notification)(Parameter*))
{
    // With two observers, one that is added during the call at i = 1 is itself called at i = 2, in
    // the same round.
    for (size_t i = 0; i < observers.size(); ++i)
    {
        (observers[i]->*notification)(this);
    }
}

void Parameter::SerializeFloats(Archive* archive, const char* group, unsigned count)
{
    // As SerializeBound, over the `count` floats of the variable; a 4x4 matrix is the largest.
    const bool writing = archive->IsWriting();
    // `count` must not exceed 16. The zeros are what gets written when nothing is bound.
    float floats[16] = {};
    if (value != nullptr)
    {
        std::memcpy(floats, value, count * sizeof(float));
    }
    OpenGroup(archive, group);
    for (unsigned i = 0; i < count; ++i)
    {
        archive->SerializeFloat(&floats[i]);
    }
    archive->EndGroup();
    // Stored only after the group is closed, so an archive that throws on the way leaves the
    // variable unchanged.
    if (!writing && value != nullptr)
    {
        std::memcpy(value, floats, count * sizeof(float));
    }
}

void Parameter::OpenGroup(Archive* archive, const char* name)
{
    archive->SetElementName(name);
    archive->BeginGroup();
}

void Parameter::SerializeInt32(Archive* archive, const char* name, int& value)
{
    // The archive takes a pointer to `long`, which may be wider than int, so the value travels in
    // a local of that type instead of by a cast pointer.
    long exchanged = value;
    archive->SetElementName(name);
    archive->SerializeLong(&exchanged);
    value = static_cast<int>(exchanged);
}

void Parameter::SerializeUnsigned32(Archive* archive, const char* name, uint32_t& value)
{
    unsigned long exchanged = value;
    // Without a name SetElementName is not called at all; counts and lengths of a dynamic list are
    // exchanged this way.
    if (name != nullptr)
    {
        archive->SetElementName(name);
    }
    archive->SerializeUnsignedLong(&exchanged);
    // Where `unsigned long` has 64 bits, just the low 32 are kept: 4294967297 becomes 1.
    value = static_cast<uint32_t>(exchanged);
}

void Parameter::SerializeText(Archive* archive, bool writing, const char* name,
                              vek::BasicString& text)
{
    OpenGroup(archive, name);
    // "abc" gives Size 3 and a "String" group of 3 bytes; an empty text gives Size 0 and no such
    // group. When reading, the call below replaces the size with the one in the data.
    uint32_t size = static_cast<uint32_t>(text.size());
    SerializeUnsigned32(archive, "Size", size);
    if (!writing)
    {
        // Makes `text` exactly `size` characters long, since SerializeBytes below writes straight
        // into it.
        text = RoomFor(archive, size);
    }
    // Writer and reader both decide by the size just exchanged, so they agree on whether the
    // "String" group exists.
    if (size != 0)
    {
        OpenGroup(archive, "String");
        archive->SerializeBytes(&text[0], size, 1);
        archive->EndGroup();
    }
    archive->EndGroup();
}

void Parameter::SerializeDroppedText(Archive* archive, bool writing, const char* name)
{
    // Being empty, it writes just a Size of 0. When reading, it takes whatever text is there,
    // which moves the archive on to the next element.
    vek::BasicString scratch;
    SerializeText(archive, writing, name, scratch);
}

vek::BasicString Parameter::RoomFor(Archive* archive, unsigned long length)
{
    archive->CheckLength(length);
    vek::BasicString room;
    // Tested before resize, so an impossible length ends in the same exception type that callers
    // handle for memory failures.
    if (length > room.max_size())
    {
        throw vek::MemoryException("There is not enough memory!");
    }
    room.resize(length);
    return room;
}

// Accessors of the types a class does not serve.

void Parameter::CopyValueFrom(Parameter*) {}
// The empty getters leave `out` untouched: GetFloat on an int parameter returns with the caller's
// variable as it was, so the caller should give it a value first.
void Parameter::GetList(ParameterList**) {}
void Parameter::GetMatrix44(Matrix44f*) {}
void Parameter::GetMatrix33(Matrix33f*) {}
void Parameter::GetMatrix22(Matrix22f*) {}
void Parameter::GetVector4(Vector4f*) {}
void Parameter::GetVector3(Vector3f*) {}
void Parameter::GetVector2(Vector2f*) {}
void Parameter::GetRGBColor(RGBColorValue*) {}
void Parameter::GetBool(bool*) {}
void Parameter::GetString(vek::BasicString&) {}
void Parameter::GetFloat(float*) {}
void Parameter::GetInt(int*) {}
// The empty setters skip the whole protocol: no validator is asked and not even OnUpdate is sent.
void Parameter::SetList(ParameterList*) {}
void Parameter::SetMatrix44(Matrix44f) {}
void Parameter::SetMatrix33(Matrix33f) {}
void Parameter::SetMatrix22(Matrix22f) {}
void Parameter::SetVector4(Vector4f) {}
void Parameter::SetVector3(Vector3f) {}
void Parameter::SetVector2(Vector2f) {}
void Parameter::SetRGBColor(RGBColorValue) {}
void Parameter::SetBool(bool) {}
void Parameter::SetString(const char*) {}
void Parameter::SetFloat(float) {}
void Parameter::SetInt(int) {}
