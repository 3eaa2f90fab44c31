#pragma once

#include "common/src/base/BasicString.h"
#include "common/src/base/Vector.h"
#include "common/src/base/memory/GeneralAllocObject.h"
#include "parameters/ParameterType.h"
#include "parameters/ParameterValues.h"

class Archive;
class DoubleZeroString;
class Parameter;
class ParameterListListener;
class ParameterObserver;

// The container of configuration parameters, which it owns. Plug-ins publish their settings
// through the factories, each of which binds a new parameter to one of the plug-in's variables
// and appends it; they find it again by identifier. Plug-ins know the list only through its
// virtual operations, so their order is the contract.
//
// The factories come in three forms: complete (identifier, name, label, description, ...,
// observer, read-only, enabled); short (identifier, name, description, ..., observer), which is
// the complete form with the name as label, writable and enabled; minimal (name, description,
// ..., observer, standalone), with no identifier (-1) and no label. The observer may be null.
class HWPROBE_API ParameterList : public vek::GeneralAllocObject
{
public:
    ParameterList();
    // Tells the listeners, then releases every parameter. Bound variables, nested lists,
    // choices lists and observers belong to others and are left alone.
    virtual ~ParameterList();

    virtual void SetName(const vek::BasicString& name);
    virtual void SetLabel(const vek::BasicString& label);
    virtual void SetDescription(const vek::BasicString& description);
    virtual const vek::BasicString& GetName();
    virtual const vek::BasicString& GetLabel();
    virtual const vek::BasicString& GetDescription();
    // Writes the list when the archive writes, reads it otherwise: a header with the format
    // version and the number of records, then one record per parameter with its identifier.
    // Reading matches each record to the parameter at its position when the identifiers agree,
    // else to the first parameter with its identifier; records without a match are passed over,
    // parameters without a record keep their values. A header read sets the format version.
    virtual void Serialize(Archive* archive);
    virtual unsigned GetCount();
    // Null when `index` is not below GetCount().
    virtual Parameter* GetAt(unsigned index);
    // The first parameter in list order with this identifier, or null.
    virtual Parameter* FindByID(int id);
    virtual void AddObserverToAll(ParameterObserver* observer);
    virtual void RemoveObserverFromAll(ParameterObserver* observer);
    // Each parameter of `source` is copied into the parameter of this list with its identifier,
    // through that parameter's setter; only between equal type codes.
    virtual void CopyValuesFrom(ParameterList* source);
    // Takes ownership, also when appending fails. Null is ignored. A sub-list parameter whose
    // list holds this one comes in holding no list: no list is ever its own descendant.
    virtual void AddParameter(Parameter* parameter);

    virtual void AddFloat(int id, vek::BasicString name, vek::BasicString label,
                          vek::BasicString description, float* value, ParameterObserver* observer,
                          bool readOnly, bool enabled);
    virtual void AddFloat(int id, vek::BasicString name, vek::BasicString description, float* value,
                          ParameterObserver* observer);
    virtual void AddFloat(vek::BasicString name, vek::BasicString description, float* value,
                          ParameterObserver* observer, bool standalone);
    virtual void AddInt(int id, vek::BasicString name, vek::BasicString label,
                        vek::BasicString description, int* value, ParameterObserver* observer,
                        bool readOnly, bool enabled);
    virtual void AddInt(int id, vek::BasicString name, vek::BasicString description, int* value,
                        ParameterObserver* observer);
    virtual void AddInt(vek::BasicString name, vek::BasicString description, int* value,
                        ParameterObserver* observer, bool standalone);
    virtual void AddBool(int id, vek::BasicString name, vek::BasicString label,
                         vek::BasicString description, bool* value, ParameterObserver* observer,
                         bool readOnly, bool enabled);
    virtual void AddBool(int id, vek::BasicString name, vek::BasicString description, bool* value,
                         ParameterObserver* observer);
    virtual void AddBool(vek::BasicString name, vek::BasicString description, bool* value,
                         ParameterObserver* observer, bool standalone);
    virtual void AddString(int id, vek::BasicString name, vek::BasicString label,
                           vek::BasicString description, vek::BasicString* value,
                           ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddString(int id, vek::BasicString name, vek::BasicString description,
                           vek::BasicString* value, ParameterObserver* observer);
    virtual void AddString(vek::BasicString name, vek::BasicString description,
                           vek::BasicString* value, ParameterObserver* observer, bool standalone);
    virtual void AddExtendedString(int id, vek::BasicString name, vek::BasicString label,
                                   vek::BasicString description, vek::BasicString extraText,
                                   vek::BasicString* value, ParameterObserver* observer,
                                   bool readOnly, bool enabled);
    virtual void AddExtendedString(int id, vek::BasicString name, vek::BasicString description,
                                   vek::BasicString extraText, vek::BasicString* value,
                                   ParameterObserver* observer);
    virtual void AddExtendedString(vek::BasicString name, vek::BasicString description,
                                   vek::BasicString extraText, vek::BasicString* value,
                                   ParameterObserver* observer, bool standalone);
    // Enums: the entries as a list (copied), as entry and value sequences paired by index, or as
    // one text with ";" after each entry.
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString label,
                         vek::BasicString description, const DoubleZeroString* entries, int* value,
                         ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString label,
                         vek::BasicString description, vek::Vector<vek::BasicString> entries,
                         vek::Vector<vek::BasicString> values, int* value,
                         ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString label,
                         vek::BasicString description, vek::BasicString entryText, int* value,
                         ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString description,
                         const DoubleZeroString* entries, int* value, ParameterObserver* observer);
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString description,
                         vek::Vector<vek::BasicString> entries,
                         vek::Vector<vek::BasicString> values, int* value,
                         ParameterObserver* observer);
    virtual void AddEnum(int id, vek::BasicString name, vek::BasicString description,
                         vek::BasicString entryText, int* value, ParameterObserver* observer);
    virtual void AddEnum(vek::BasicString name, vek::BasicString description,
                         vek::BasicString entryText, int* value, ParameterObserver* observer,
                         bool standalone);
    // The choices stay the caller's.
    virtual void AddDynamicList(int id, vek::BasicString name, vek::BasicString label,
                                vek::BasicString description, DoubleZeroString* choices, int* value,
                                ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddRGBColor(int id, vek::BasicString name, vek::BasicString label,
                             vek::BasicString description, RGBColorValue* value,
                             ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddRGBColor(int id, vek::BasicString name, vek::BasicString description,
                             RGBColorValue* value, ParameterObserver* observer);
    virtual void AddRGBColor(vek::BasicString name, vek::BasicString description,
                             RGBColorValue* value, ParameterObserver* observer, bool standalone);
    virtual void AddVector4(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, Vector4f* value,
                            ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddVector3(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, Vector3f* value,
                            ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddVector2(int id, vek::BasicString name, vek::BasicString label,
                            vek::BasicString description, Vector2f* value,
                            ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddVector4(int id, vek::BasicString name, vek::BasicString description,
                            Vector4f* value, ParameterObserver* observer);
    virtual void AddVector3(int id, vek::BasicString name, vek::BasicString description,
                            Vector3f* value, ParameterObserver* observer);
    virtual void AddVector2(int id, vek::BasicString name, vek::BasicString description,
                            Vector2f* value, ParameterObserver* observer);
    virtual void AddMatrix44(int id, vek::BasicString name, vek::BasicString label,
                             vek::BasicString description, Matrix44f* value,
                             ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddMatrix33(int id, vek::BasicString name, vek::BasicString label,
                             vek::BasicString description, Matrix33f* value,
                             ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddMatrix22(int id, vek::BasicString name, vek::BasicString label,
                             vek::BasicString description, Matrix22f* value,
                             ParameterObserver* observer, bool readOnly, bool enabled);
    virtual void AddMatrix44(int id, vek::BasicString name, vek::BasicString description,
                             Matrix44f* value, ParameterObserver* observer);
    virtual void AddMatrix33(int id, vek::BasicString name, vek::BasicString description,
                             Matrix33f* value, ParameterObserver* observer);
    virtual void AddMatrix22(int id, vek::BasicString name, vek::BasicString description,
                             Matrix22f* value, ParameterObserver* observer);
    // The new parameter takes its name, label and description from `list`, which stays the
    // caller's; the observer also reaches every parameter of `list`. A `list` that is this list
    // or holds it is refused: the parameter is made as for a null `list`.
    virtual void AddSubList(int id, ParameterList* list, ParameterObserver* observer, bool readOnly,
                            bool enabled);

    // Whether `list` is this list or is nested in it at any depth.
    bool ReachesList(ParameterList* list);
    // Whether `parameter` belongs to this list or to a list nested in it at any depth.
    bool ReachesParameter(Parameter* parameter);

    // Registers a listener to be told of the list's destruction. Null is ignored.
    void AddListener(ParameterListListener* listener);

    // The format version of the whole process: 2 until a list header is read, then the version
    // read, for every later write and read.
    static unsigned GetFormatVersion();

    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;

private:
    void Write(Archive* archive);
    void Read(Archive* archive);

    vek::BasicString name;
    vek::BasicString label;
    vek::BasicString description;
    vek::Vector<Parameter*> parameters;
    vek::Vector<ParameterListListener*> listeners;
};
