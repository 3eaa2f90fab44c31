/*
 * Ties a parameter to a colour variable and passes its record through an archive, with one shared
 * path for writing and reading.
 */
#include "parameters/RGBColorParameter.h"

RGBColorParameter::RGBColorParameter(RGBColorValue* value, bool standalone) : Parameter(standalone)
{
    Bind(value);
}

void RGBColorParameter::Record(Archive* archive, bool versionOne)
{
    SerializeRecord<RGBColorValue>(archive, "RGBColor", versionOne,
                                   [archive, versionOne](RGBColorValue& colour, bool)
                                   {
                                       if (versionOne)
                                       {
                                           // Writing stores the packed value and unpacks it to the
                                           // same colour; reading replaces it, so the unpacking
                                           // must come last. Red 255, green 128, blue 0 packs to
                                           // 33023; bits 24-31 of a read value are dropped.
                                           uint32_t packed = colour.ToPacked();
                                           SerializeUnsigned32(archive, "Value", packed);
                                           colour = RGBColorValue::FromPacked(packed);
                                           return;
                                       }
                                       // Each element name is set before the byte it labels.
                                       archive->SetElementName("Red");
                                       archive->SerializeUnsignedChar(&colour.red);
                                       archive->SetElementName("Green");
                                       archive->SerializeUnsignedChar(&colour.green);
                                       archive->SetElementName("Blue");
                                       archive->SerializeUnsignedChar(&colour.blue);
                                   });
}
