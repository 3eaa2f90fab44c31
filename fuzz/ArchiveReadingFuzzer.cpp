// A parameter list read from an archive that hands out arbitrary data: the input's bytes, value
// after value. The list publishes one parameter of every type. Reading must end or throw the
// archive's own error or vek::MemoryException, never crash or leak; whatever the list holds
// then must write, read back into a second list and write again to the same bytes.

#include "common/src/base/memory/MemoryException.h"
#include "fuzz/ListRoundTrip.h"
#include "parameters/Archive.h"
#include "parameters/ParameterList.h"
#include "tests/parameters/EveryParameter.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{

// The archive's own error: the data ends before a value, or a length asks for more than is left.
class EndOfData : public std::runtime_error
{
public:
    EndOfData() : std::runtime_error("the data ends here") {}
};

// Values as their bytes in a row, with nothing of the names and groups. Writing appends to
// `bytes`; reading takes from it.
class ByteArchive final : public Archive
{
public:
    ByteArchive() : reading(false) {}
    explicit ByteArchive(std::string data) : reading(true), bytes(std::move(data)) {}

    const std::string& Bytes() const { return bytes; }

    bool IsReading() override { return reading; }
    bool IsWriting() override { return !reading; }
    void SerializeBytes(void* data, unsigned count, unsigned elementSize) override
    {
        Exchange(data, static_cast<size_t>(count) * elementSize);
    }
    void SerializeBool(bool* value) override
    {
        // Any byte but 0 is true: a bool holds nothing else.
        unsigned char byte = *value ? 1 : 0;
        Exchange(&byte, 1);
        *value = byte != 0;
    }
    void SerializeFloat(float* value) override { Exchange(value, sizeof *value); }
    void SerializeDouble(double* value) override { Exchange(value, sizeof *value); }
    // 32 bits, as the stored format has them.
    void SerializeLong(long* value) override
    {
        int32_t stored = static_cast<int32_t>(*value);
        Exchange(&stored, sizeof stored);
        *value = stored;
    }
    void SerializeUnsignedLong(unsigned long* value) override
    {
        uint32_t stored = static_cast<uint32_t>(*value);
        Exchange(&stored, sizeof stored);
        *value = stored;
    }
    void SerializeShort(short* value) override { Exchange(value, sizeof *value); }
    void SerializeUnsignedShort(unsigned short* value) override { Exchange(value, sizeof *value); }
    void SerializeChar(char* value) override { Exchange(value, sizeof *value); }
    void SerializeUnsignedChar(unsigned char* value) override { Exchange(value, sizeof *value); }
    void SetElementName(const char*) override {}
    void BeginGroup() override {}
    void EndGroup() override {}
    void CheckLength(unsigned long length) override
    {
        if (length > bytes.size() - taken)
        {
            throw EndOfData();
        }
    }

private:
    void Exchange(void* value, size_t size)
    {
        if (!reading)
        {
            bytes.append(static_cast<const char*>(value), size);
            return;
        }
        if (size > bytes.size() - taken)
        {
            throw EndOfData();
        }
        std::memcpy(value, bytes.data() + taken, size);
        taken += size;
    }

    bool reading;
    std::string bytes;
    size_t taken = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EveryVariable variables;
    ParameterList list;
    PublishEvery(list, variables, nullptr);
    ByteArchive fuzzed(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        list.Serialize(&fuzzed);
    }
    catch (const EndOfData&)
    {
    }
    catch (const vek::MemoryException&)
    {
    }

    CheckListRoundTrip<ByteArchive>(list,
                                    [](const ByteArchive& archive) { return archive.Bytes(); });
    return 0;
}
