#pragma once

#include "common/src/base/BasicString.h"
#include "common/src/base/Vector.h"
#include "common/src/base/memory/GeneralAllocObject.h"
#include "parameters/Archive.h"
#include "parameters/ParameterObserver.h"
#include "parameters/ParameterType.h"
#include "parameters/ParameterValues.h"

#include <cstdint>
#include <utility>

class ParameterList;

// A named, typed view onto a variable of its creator. The parameter keeps only a pointer to the
// variable, so the creator sees every accepted change at once. Plug-ins call parameters only
// through the virtual operations: their order is the contract. A typed accessor of another type
// does nothing, so asking any parameter for any type is harmless.
class HWPROBE_API Parameter : public vek::GeneralAllocObject
{
public:
    explicit Parameter(bool standalone);
    // The bound variable and the observers belong to others and are left alone.
    virtual ~Parameter();

    virtual ParameterType GetType() = 0;
    virtual void SetName(vek::BasicString name);
    virtual void SetLabel(vek::BasicString label);
    virtual void SetDescription(vek::BasicString description);
    // Valid until the next change of the text.
    virtual const char* GetName();
    virtual const char* GetLabel();
    virtual const char* GetDescription();
    // Both send OnUpdate, also when the flag does not change.
    virtual void SetEnabled(bool enabled);
    virtual void SetReadOnly(bool readOnly);
    virtual bool IsEnabled();
    virtual bool IsReadOnly();
    // Null and an observer already registered are ignored.
    virtual void AddObserver(ParameterObserver* observer);
    // The last observer takes the removed one's position.
    virtual void RemoveObserver(ParameterObserver* observer);
    virtual void Release();
    // Rebinds without asking the validators and without notifying.
    virtual void SetValuePointer(void* pointer) = 0;
    virtual void* GetValuePointer() = 0;
    // Copies from a parameter of the same type code, through this parameter's own setter.
    virtual void CopyValueFrom(Parameter* source);
    virtual void GetList(ParameterList** out);
    virtual void GetMatrix44(Matrix44f* out);
    virtual void GetMatrix33(Matrix33f* out);
    virtual void GetMatrix22(Matrix22f* out);
    virtual void GetVector4(Vector4f* out);
    virtual void GetVector3(Vector3f* out);
    virtual void GetVector2(Vector2f* out);
    virtual void GetRGBColor(RGBColorValue* out);
    virtual void GetBool(bool* out);
    virtual void GetString(vek::BasicString& out);
    virtual void GetFloat(float* out);
    virtual void GetInt(int* out);
    // Setters ask every observer's validator in order; the first refusal ends the asking. An
    // accepted value is stored unless the parameter is read-only, then OnValueChanged goes out;
    // OnUpdate goes out in every case.
    virtual void SetList(ParameterList* list);
    virtual void SetMatrix44(Matrix44f proposed);
    virtual void SetMatrix33(Matrix33f proposed);
    virtual void SetMatrix22(Matrix22f proposed);
    virtual void SetVector4(Vector4f proposed);
    virtual void SetVector3(Vector3f proposed);
    virtual void SetVector2(Vector2f proposed);
    virtual void SetRGBColor(RGBColorValue proposed);
    virtual void SetBool(bool proposed);
    virtual void SetString(const char* proposed);
    virtual void SetFloat(float proposed);
    virtual void SetInt(int proposed);
    // Replaces the whole content of `out`; does nothing when no variable is bound.
    virtual void ToString(vek::BasicString& out) = 0;
    // One record, written or read as the archive decides. Reading stores into the bound variable
    // without asking the validators and without notifying; with nothing bound, zero or empty
    // values are written and what is read is dropped. `version` is the list's format version.
    virtual void Serialize(Archive* archive, unsigned version) = 0;
    // The record of the archive's own `version`: below 2, the old record that also carries a
    // name and a description (written empty, read and dropped).
    virtual void SerializeVersioned(Archive* archive) = 0;
    // True when no variable is bound or the creator asked for a standalone parameter.
    virtual bool IsStandalone() = 0;

    void SetID(int newID) { id = newID; }
    int GetID() const { return id; }

    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

protected:
    template <class T> T* Bound() const { return static_cast<T*>(value); }
    void Bind(void* pointer) { value = pointer; }
    bool IsUnboundOrStandalone() const { return value == nullptr || standalone; }

    // The getter of every class: copies the bound variable out.
    template <class T> void GetBound(T* out) const
    {
        if (value != nullptr && out != nullptr)
        {
            *out = *Bound<T>();
        }
    }

    // The setter protocol of every class. `store` writes the accepted value.
    template <class Proposed, class Store>
    void Set(bool (ParameterObserver::*validate)(Parameter*, Proposed), Proposed proposed,
             Store store)
    {
        if (value == nullptr)
        {
            return;
        }
        if (Accepts(validate, proposed) && !IsReadOnly())
        {
            store();
            Notify(&ParameterObserver::OnValueChanged);
        }
        Notify(&ParameterObserver::OnUpdate);
    }

    // The setter of a variable of the value's own type.
    template <class T>
    void SetBound(bool (ParameterObserver::*validate)(Parameter*, const T*), const T& proposed)
    {
        Set(validate, &proposed, [this, &proposed] { *Bound<T>() = proposed; });
    }

    // Getter and setter of the classes that serve one size out of several: `kind` is the one
    // served, and the others do nothing.
    template <class T> void GetSized(ParameterType kind, T* out) const
    {
        if (kind == KindOf(out))
        {
            GetBound(out);
        }
    }
    template <class T>
    void SetSized(ParameterType kind, bool (ParameterObserver::*validate)(Parameter*, const T*),
                  const T& proposed)
    {
        if (kind == KindOf(&proposed))
        {
            SetBound(validate, proposed);
        }
    }

    // A value is copied only from a parameter of the same type code. A source with nothing bound
    // has no value to give.
    bool CanCopyFrom(Parameter* source)
    {
        return source != nullptr && source->GetType() == GetType() &&
               source->GetValuePointer() != nullptr;
    }

    // CopyValueFrom of every class: the source's getter, then this parameter's setter.
    template <class T>
    void CopyThrough(Parameter* source, void (Parameter::*get)(T*), void (Parameter::*set)(T))
    {
        if (!CanCopyFrom(source))
        {
            return;
        }
        T copied{};
        (source->*get)(&copied);
        (this->*set)(copied);
    }

    // ToString of the scalar classes: `format` writes the bound value into a local buffer of 256
    // characters, which then replaces `out`.
    template <class T, class Format> void FormatBound(vek::BasicString& out, Format format) const
    {
        if (value != nullptr)
        {
            char text[256];
            format(text, sizeof(text), *Bound<T>());
            out = text;
        }
    }

    // One record over a copy of the bound value (zero or empty when nothing is bound): `record`
    // exchanges the copy with the archive and is told whether the archive writes. What is read
    // reaches the variable only once the whole record has been read, so an archive that fails
    // half way leaves the variable as it was.
    template <class T, class Record> void SerializeBound(Archive* archive, Record record)
    {
        const bool writing = archive->IsWriting();
        T copy = value != nullptr ? *Bound<T>() : T();
        record(copy, writing);
        if (!writing && value != nullptr)
        {
            *Bound<T>() = std::move(copy);
        }
    }

    // A record that is one group: group `group` { `values` }, and for format version 1 with
    // "Name" before and "Description" after the values. `values` exchanges the copy of the bound
    // value and is told whether the archive writes.
    template <class T, class Values>
    void SerializeRecord(Archive* archive, const char* group, bool versionOne, Values values)
    {
        SerializeBound<T>(archive,
                          [archive, group, versionOne, &values](T& value, bool writing)
                          {
                              OpenGroup(archive, group);
                              if (versionOne)
                              {
                                  SerializeDroppedText(archive, writing, "Name");
                              }
                              values(value, writing);
                              if (versionOne)
                              {
                                  SerializeDroppedText(archive, writing, "Description");
                              }
                              archive->EndGroup();
                          });
    }

    // The record of the vectors and matrices: group `group` { `count` floats, unnamed }.
    void SerializeFloats(Archive* archive, const char* group, unsigned count);

    static void OpenGroup(Archive* archive, const char* name);
    // 32-bit values, exchanged through the archive's `long` and `unsigned long`. A null name
    // exchanges the value unnamed.
    static void SerializeInt32(Archive* archive, const char* name, int& value);
    static void SerializeUnsigned32(Archive* archive, const char* name, uint32_t& value);
    // Group `name` { a text body: "Size", then the characters in group "String" unless empty }.
    static void SerializeText(Archive* archive, bool writing, const char* name,
                              vek::BasicString& text);
    // The same with an empty text written and the text read dropped.
    static void SerializeDroppedText(Archive* archive, bool writing, const char* name);
    // Room for `length` characters that the archive is about to hand over, all zero. The length
    // comes from the data: the archive checks it first, and one no string can hold fails like
    // exhausted memory, before anything is allocated.
    static vek::BasicString RoomFor(Archive* archive, unsigned long length);

    // Sends `notification` to every observer in order. Positions are walked and the count read
    // again before each step, so observers may add or remove observers while they are called.
    void Notify(void (ParameterObserver::*notification)(Parameter*));

private:
    static ParameterType KindOf(const Vector2f*) { return ParameterType::Vector2; }
    static ParameterType KindOf(const Vector3f*) { return ParameterType::Vector3; }
    static ParameterType KindOf(const Vector4f*) { return ParameterType::Vector4; }
    static ParameterType KindOf(const Matrix22f*) { return ParameterType::Matrix22; }
    static ParameterType KindOf(const Matrix33f*) { return ParameterType::Matrix33; }
    static ParameterType KindOf(const Matrix44f*) { return ParameterType::Matrix44; }

    template <class Proposed>
    bool Accepts(bool (ParameterObserver::*validate)(Parameter*, Proposed), Proposed proposed)
    {
        for (size_t i = 0; i < observers.size(); ++i)
        {
            if (!(observers[i]->*validate)(this, proposed))
            {
                return false;
            }
        }
        return true;
    }

    int id;
    vek::BasicString name;
    vek::BasicString label;
    vek::BasicString description;
    bool standalone;
    vek::Vector<ParameterObserver*> observers;
    bool enabled;
    bool readOnly;
    void* value;
};
