#include "plugins/perf/GpuBenchmark.h"

#include "common/src/base/FormatString.h"
#include "platform/ProcessorTurns.h"
#include "plugins/common/VulkanLoader.h"
#include "plugins/display/VulkanSurvey.h"
#include "plugins/perf/GpuTiming.h"

#include <cstdint>

#include "plugins/perf/BandwidthSpirv.h"
#include "plugins/perf/ComputeSpirv.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Perf
{

namespace
{

const uint32_t GroupSize = 64;         // local_size_x of both shaders
const uint32_t FlopsPerIteration = 64; // eight vec4 multiply-adds
const int FullRepetitions = 7;
const double DispatchSeconds = 0.002; // what one timed dispatch aims to last

// Drops the fraction: 1048576 at a factor of 0.1 gives 104857. The product must fit 32 bits.
uint32_t Scaled(uint32_t count, double factor)
{
    return static_cast<uint32_t>(count * factor);
}

// A Vulkan call that failed: its name and result, for the sentence of the log.
struct VulkanFailure : std::runtime_error
{
    VulkanFailure(const char* call, VkResult result)
        : std::runtime_error(
              vek::FormatString("%s answered %d", call, static_cast<int>(result)).c_str())
    {
    }
};

// Turns a failed call into an exception. Anything but VK_SUCCESS counts as failure here, so calls
// whose other results are acceptable, such as an enumeration answering VK_INCOMPLETE, must not go
// through it.
void Check(const char* call, VkResult result)
{
    if (result != VK_SUCCESS)
    {
        throw VulkanFailure(call, result);
    }
}

// The entry points used, found through the loader.
struct Functions
{
    explicit Functions(const Probes::VulkanLoader& loader)
    {
#define HWPROBE_FIND(name) name = loader.Find<PFN_##name>(#name)
        HWPROBE_FIND(vkEnumeratePhysicalDevices);
        HWPROBE_FIND(vkGetPhysicalDeviceProperties);
        HWPROBE_FIND(vkGetPhysicalDeviceQueueFamilyProperties);
        HWPROBE_FIND(vkGetPhysicalDeviceMemoryProperties);
        HWPROBE_FIND(vkCreateDevice);
        HWPROBE_FIND(vkDestroyDevice);
        HWPROBE_FIND(vkGetDeviceQueue);
        HWPROBE_FIND(vkCreateBuffer);
        HWPROBE_FIND(vkDestroyBuffer);
        HWPROBE_FIND(vkGetBufferMemoryRequirements);
        HWPROBE_FIND(vkAllocateMemory);
        HWPROBE_FIND(vkFreeMemory);
        HWPROBE_FIND(vkBindBufferMemory);
        HWPROBE_FIND(vkCreateShaderModule);
        HWPROBE_FIND(vkDestroyShaderModule);
        HWPROBE_FIND(vkCreateDescriptorSetLayout);
        HWPROBE_FIND(vkDestroyDescriptorSetLayout);
        HWPROBE_FIND(vkCreatePipelineLayout);
        HWPROBE_FIND(vkDestroyPipelineLayout);
        HWPROBE_FIND(vkCreateComputePipelines);
        HWPROBE_FIND(vkDestroyPipeline);
        HWPROBE_FIND(vkCreateDescriptorPool);
        HWPROBE_FIND(vkDestroyDescriptorPool);
        HWPROBE_FIND(vkAllocateDescriptorSets);
        HWPROBE_FIND(vkUpdateDescriptorSets);
        HWPROBE_FIND(vkCreateCommandPool);
        HWPROBE_FIND(vkDestroyCommandPool);
        HWPROBE_FIND(vkAllocateCommandBuffers);
        HWPROBE_FIND(vkBeginCommandBuffer);
        HWPROBE_FIND(vkEndCommandBuffer);
        HWPROBE_FIND(vkCmdBindPipeline);
        HWPROBE_FIND(vkCmdBindDescriptorSets);
        HWPROBE_FIND(vkCmdPushConstants);
        HWPROBE_FIND(vkCmdDispatch);
        HWPROBE_FIND(vkCmdFillBuffer);
        HWPROBE_FIND(vkCmdPipelineBarrier);
        HWPROBE_FIND(vkCmdWriteTimestamp);
        HWPROBE_FIND(vkCmdResetQueryPool);
        HWPROBE_FIND(vkCreateQueryPool);
        HWPROBE_FIND(vkDestroyQueryPool);
        HWPROBE_FIND(vkGetQueryPoolResults);
        HWPROBE_FIND(vkQueueSubmit);
        HWPROBE_FIND(vkQueueWaitIdle);
#undef HWPROBE_FIND
    }

    // Whether the loader offers every entry point above.
    bool Complete() const
    {
        const void* all[] = {
            reinterpret_cast<const void*>(vkEnumeratePhysicalDevices),
            reinterpret_cast<const void*>(vkGetPhysicalDeviceProperties),
            reinterpret_cast<const void*>(vkGetPhysicalDeviceQueueFamilyProperties),
            reinterpret_cast<const void*>(vkGetPhysicalDeviceMemoryProperties),
            reinterpret_cast<const void*>(vkCreateDevice),
            reinterpret_cast<const void*>(vkDestroyDevice),
            reinterpret_cast<const void*>(vkGetDeviceQueue),
            reinterpret_cast<const void*>(vkCreateBuffer),
            reinterpret_cast<const void*>(vkDestroyBuffer),
            reinterpret_cast<const void*>(vkGetBufferMemoryRequirements),
            reinterpret_cast<const void*>(vkAllocateMemory),
            reinterpret_cast<const void*>(vkFreeMemory),
            reinterpret_cast<const void*>(vkBindBufferMemory),
            reinterpret_cast<const void*>(vkCreateShaderModule),
            reinterpret_cast<const void*>(vkDestroyShaderModule),
            reinterpret_cast<const void*>(vkCreateDescriptorSetLayout),
            reinterpret_cast<const void*>(vkDestroyDescriptorSetLayout),
            reinterpret_cast<const void*>(vkCreatePipelineLayout),
            reinterpret_cast<const void*>(vkDestroyPipelineLayout),
            reinterpret_cast<const void*>(vkCreateComputePipelines),
            reinterpret_cast<const void*>(vkDestroyPipeline),
            reinterpret_cast<const void*>(vkCreateDescriptorPool),
            reinterpret_cast<const void*>(vkDestroyDescriptorPool),
            reinterpret_cast<const void*>(vkAllocateDescriptorSets),
            reinterpret_cast<const void*>(vkUpdateDescriptorSets),
            reinterpret_cast<const void*>(vkCreateCommandPool),
            reinterpret_cast<const void*>(vkDestroyCommandPool),
            reinterpret_cast<const void*>(vkAllocateCommandBuffers),
            reinterpret_cast<const void*>(vkBeginCommandBuffer),
            reinterpret_cast<const void*>(vkEndCommandBuffer),
            reinterpret_cast<const void*>(vkCmdBindPipeline),
            reinterpret_cast<const void*>(vkCmdBindDescriptorSets),
            reinterpret_cast<const void*>(vkCmdPushConstants),
            reinterpret_cast<const void*>(vkCmdDispatch),
            reinterpret_cast<const void*>(vkCmdFillBuffer),
            reinterpret_cast<const void*>(vkCmdPipelineBarrier),
            reinterpret_cast<const void*>(vkCmdWriteTimestamp),
            reinterpret_cast<const void*>(vkCmdResetQueryPool),
            reinterpret_cast<const void*>(vkCreateQueryPool),
            reinterpret_cast<const void*>(vkDestroyQueryPool),
            reinterpret_cast<const void*>(vkGetQueryPoolResults),
            reinterpret_cast<const void*>(vkQueueSubmit),
            reinterpret_cast<const void*>(vkQueueWaitIdle)};
        return std::all_of(std::begin(all), std::end(all),
                           [](const void* function) { return function != nullptr; });
    }

    PFN_vkEnumeratePhysicalDevices vkEnumeratePhysicalDevices;
    PFN_vkGetPhysicalDeviceProperties vkGetPhysicalDeviceProperties;
    PFN_vkGetPhysicalDeviceQueueFamilyProperties vkGetPhysicalDeviceQueueFamilyProperties;
    PFN_vkGetPhysicalDeviceMemoryProperties vkGetPhysicalDeviceMemoryProperties;
    PFN_vkCreateDevice vkCreateDevice;
    PFN_vkDestroyDevice vkDestroyDevice;
    PFN_vkGetDeviceQueue vkGetDeviceQueue;
    PFN_vkCreateBuffer vkCreateBuffer;
    PFN_vkDestroyBuffer vkDestroyBuffer;
    PFN_vkGetBufferMemoryRequirements vkGetBufferMemoryRequirements;
    PFN_vkAllocateMemory vkAllocateMemory;
    PFN_vkFreeMemory vkFreeMemory;
    PFN_vkBindBufferMemory vkBindBufferMemory;
    PFN_vkCreateShaderModule vkCreateShaderModule;
    PFN_vkDestroyShaderModule vkDestroyShaderModule;
    PFN_vkCreateDescriptorSetLayout vkCreateDescriptorSetLayout;
    PFN_vkDestroyDescriptorSetLayout vkDestroyDescriptorSetLayout;
    PFN_vkCreatePipelineLayout vkCreatePipelineLayout;
    PFN_vkDestroyPipelineLayout vkDestroyPipelineLayout;
    PFN_vkCreateComputePipelines vkCreateComputePipelines;
    PFN_vkDestroyPipeline vkDestroyPipeline;
    PFN_vkCreateDescriptorPool vkCreateDescriptorPool;
    PFN_vkDestroyDescriptorPool vkDestroyDescriptorPool;
    PFN_vkAllocateDescriptorSets vkAllocateDescriptorSets;
    PFN_vkUpdateDescriptorSets vkUpdateDescriptorSets;
    PFN_vkCreateCommandPool vkCreateCommandPool;
    PFN_vkDestroyCommandPool vkDestroyCommandPool;
    PFN_vkAllocateCommandBuffers vkAllocateCommandBuffers;
    PFN_vkBeginCommandBuffer vkBeginCommandBuffer;
    PFN_vkEndCommandBuffer vkEndCommandBuffer;
    PFN_vkCmdBindPipeline vkCmdBindPipeline;
    PFN_vkCmdBindDescriptorSets vkCmdBindDescriptorSets;
    PFN_vkCmdPushConstants vkCmdPushConstants;
    PFN_vkCmdDispatch vkCmdDispatch;
    PFN_vkCmdFillBuffer vkCmdFillBuffer;
    PFN_vkCmdPipelineBarrier vkCmdPipelineBarrier;
    PFN_vkCmdWriteTimestamp vkCmdWriteTimestamp;
    PFN_vkCmdResetQueryPool vkCmdResetQueryPool;
    PFN_vkCreateQueryPool vkCreateQueryPool;
    PFN_vkDestroyQueryPool vkDestroyQueryPool;
    PFN_vkGetQueryPoolResults vkGetQueryPoolResults;
    PFN_vkQueueSubmit vkQueueSubmit;
    PFN_vkQueueWaitIdle vkQueueWaitIdle;
};

// One device set up for both shaders; everything made is destroyed with the object, in
// reverse order, whichever step failed.
class DeviceBench
{
public:
    DeviceBench(const Functions& f, WorkloadScale scale, unsigned processors)
        : f(f), scale(scale), processors(std::max(1u, processors))
    {
    }

    // Throws, naming the step, when the device refuses one; the destructor then ends what was
    // made.
    void Prepare(VkPhysicalDevice physical)
    {
        VkPhysicalDeviceProperties properties;
        f.vkGetPhysicalDeviceProperties(physical, &properties);
        timestampPeriod = properties.limits.timestampPeriod;
        onProcessor = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
        uint32_t queueFamily = FindQueueFamily(physical);
        CreateDevice(physical, queueFamily);
        const bool full = scale == WorkloadScale::Full;
        // A renderer on the processor has buffers of 1 MiB per usable processor (at most 16 MiB),
        // so that each of its workers copies as much on any machine. Sized from its first copies
        // instead, whose time varied twofold with where the system had put its workers, the part
        // copied varied as much, and lavapipe's rate with it, by a third; a part sized by its time
        // flipped between sizes from run to run. Buffers no larger than that part spare the
        // set-up the first use of memory it does not copy: 20 ms of the processors' time here.
        const uint64_t largest = 16u << 20;
        bufferBytes = !full         ? 64u << 10
                      : onProcessor ? std::min<uint64_t>(largest, uint64_t(processors) << 20)
                                    : largest;
        CreateBuffer(physical, source);
        CreateBuffer(physical, target);
        CreatePipelines();
        CreateCommands(queueFamily);
        FillBuffers();
    }

    // Copes with a Prepare() that stopped at any step: handles not yet made are still
    // VK_NULL_HANDLE, which the Vulkan destroy and free calls ignore.
    ~DeviceBench()
    {
        // Without a device nothing else can have been made, and the calls below need a valid one.
        if (device == VK_NULL_HANDLE)
        {
            return;
        }
        if (queue != VK_NULL_HANDLE)
        {
            // Objects still used by submitted work must not be destroyed. Work can be pending here
            // when Time() threw after its submit.
            f.vkQueueWaitIdle(queue);
        }
        f.vkDestroyQueryPool(device, queries, nullptr);
        // Frees the command buffer along with its pool; the descriptor pool below does the same
        // for the descriptor set, so neither is freed by itself.
        f.vkDestroyCommandPool(device, commandPool, nullptr);
        f.vkDestroyDescriptorPool(device, descriptorPool, nullptr);
        f.vkDestroyPipeline(device, bandwidthPipeline, nullptr);
        f.vkDestroyPipeline(device, computePipeline, nullptr);
        f.vkDestroyPipelineLayout(device, pipelineLayout, nullptr);
        f.vkDestroyDescriptorSetLayout(device, setLayout, nullptr);
        // Each buffer goes before the memory it is bound to.
        for (const Buffer* buffer : {&target, &source})
        {
            f.vkDestroyBuffer(device, buffer->buffer, nullptr);
            f.vkFreeMemory(device, buffer->memory, nullptr);
        }
        f.vkDestroyDevice(device, nullptr);
    }

    // A copy would destroy the same handles a second time.
    DeviceBench(const DeviceBench&) = delete;
    DeviceBench& operator=(const DeviceBench&) = delete;

    double Gflops()
    {
        const bool full = scale == WorkloadScale::Full;
        ComputeShape shape = full ? ComputeShape{64, 64} : ComputeShape{1, 1};
        // Warm-up. Its time does not size the dispatch: a renderer on the processor compiles the
        // shader in its first dispatch, which took it five to ten times as long as the next; sized
        // from it, the dispatches stayed under a millisecond and their figure varied by half.
        TimeOnce(computePipeline, shape.iterations, shape.groups);
        // Sized to last about two milliseconds from the faster of two warm dispatches, a grid
        // first (many groups share out evenly over a renderer's workers, each taking whole
        // groups), then, past the groups the target buffer has a result for, iterations. A
        // few rounds: a renderer's short first dispatches are mostly the cost of starting them.
        for (int round = 0; full && round < 3; ++round)
        {
            const double warm = Fastest(computePipeline, shape.iterations, shape.groups, 2);
            if (warm <= 0 || (warm > 0.75 * DispatchSeconds && warm < 1.5 * DispatchSeconds))
            {
                break;
            }
            shape = ResizedCompute(shape, warm, DispatchSeconds, MaxComputeGroups());
        }
        const double seconds =
            Fastest(computePipeline, shape.iterations, shape.groups, Repetitions());
        return 1e-9 * shape.groups * GroupSize * double(shape.iterations) * FlopsPerIteration /
               seconds;
    }

    double Bandwidth()
    {
        const uint32_t whole = static_cast<uint32_t>(bufferBytes / 16);
        // Few enough groups that a device emulated on the processor, which pays for each
        // group, is not timed for its bookkeeping; enough for a GPU's memory to be busy.
        const uint32_t groups = std::max<uint32_t>(1, std::min<uint32_t>(whole / GroupSize, 1024));
        const bool full = scale == WorkloadScale::Full;
        uint32_t count = whole;
        // Warm-up.
        const double first = TimeOnce(bandwidthPipeline, count, groups);
        if (full && first > DispatchSeconds && !onProcessor)
        {
            // A GPU slower than about 2 ms for the whole buffers copies the part it copied in
            // that time: whole copies would take most of the benchmark's time.
            count = std::max(groups * GroupSize, Scaled(count, DispatchSeconds / first));
        }
        // Twice more untimed at the size timed: lavapipe's rate rose over the first copies of a
        // part.
        TimeOnce(bandwidthPipeline, count, groups);
        TimeOnce(bandwidthPipeline, count, groups);
        return 2e-9 * 16.0 * count / Fastest(bandwidthPipeline, count, groups, Repetitions());
    }

private:
    // A buffer and the memory bound to it. It frees nothing itself; the destructor of DeviceBench
    // does.
    struct Buffer
    {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
    };

    int Repetitions() const { return scale == WorkloadScale::Full ? FullRepetitions : 1; }

    // The groups whose results the target buffer holds, one vec4 per invocation.
    uint32_t MaxComputeGroups() const
    {
        return static_cast<uint32_t>(bufferBytes / 16 / GroupSize);
    }

    // A queue family that computes and has timestamps; keeps how many bits they count.
    uint32_t FindQueueFamily(VkPhysicalDevice physical)
    {
        uint32_t count = 0;
        f.vkGetPhysicalDeviceQueueFamilyProperties(physical, &count, nullptr);
        std::vector<VkQueueFamilyProperties> families(count);
        f.vkGetPhysicalDeviceQueueFamilyProperties(physical, &count, families.data());
        for (uint32_t i = 0; i < count; ++i)
        {
            if ((families[i].queueFlags & VK_QUEUE_COMPUTE_BIT) != 0 &&
                families[i].timestampValidBits > 0)
            {
                timestampBits = families[i].timestampValidBits;
                return i;
            }
        }
        throw std::runtime_error("it has no compute queue with timestamps");
    }

    // Asks for one queue and no extensions or optional features. The queue belongs to the device
    // and is never destroyed by itself.
    void CreateDevice(VkPhysicalDevice physical, uint32_t queueFamily)
    {
        const float priority = 1.0f;
        VkDeviceQueueCreateInfo queueInfo = {};
        queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        queueInfo.queueFamilyIndex = queueFamily;
        queueInfo.queueCount = 1;
        queueInfo.pQueuePriorities = &priority;
        VkDeviceCreateInfo info = {};
        info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
        info.queueCreateInfoCount = 1;
        info.pQueueCreateInfos = &queueInfo;
        // From here on the destructor has something to end. The queue can only be fetched once
        // this has succeeded.
        Check("vkCreateDevice", f.vkCreateDevice(physical, &info, nullptr, &device));
        f.vkGetDeviceQueue(device, queueFamily, 0, &queue);
    }

    // A storage buffer in the device's own memory where it has some, else any memory.
    void CreateBuffer(VkPhysicalDevice physical, Buffer& buffer)
    {
        VkBufferCreateInfo info = {};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        info.size = bufferBytes;
        info.usage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
        info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        Check("vkCreateBuffer", f.vkCreateBuffer(device, &info, nullptr, &buffer.buffer));
        VkMemoryRequirements needs;
        f.vkGetBufferMemoryRequirements(device, buffer.buffer, &needs);
        VkPhysicalDeviceMemoryProperties memory;
        f.vkGetPhysicalDeviceMemoryProperties(physical, &memory);
        uint32_t chosen = UINT32_MAX;
        for (uint32_t i = 0; i < memory.memoryTypeCount; ++i)
        {
            if ((needs.memoryTypeBits & (1u << i)) == 0)
            {
                continue;
            }
            const bool local =
                (memory.memoryTypes[i].propertyFlags & VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT) != 0;
            if (chosen == UINT32_MAX || local)
            {
                chosen = i;
            }
            if (local)
            {
                break;
            }
        }
        if (chosen == UINT32_MAX)
        {
            throw std::runtime_error("it has no memory for a storage buffer");
        }
        VkMemoryAllocateInfo allocation = {};
        allocation.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        allocation.allocationSize = needs.size;
        allocation.memoryTypeIndex = chosen;
        Check("vkAllocateMemory", f.vkAllocateMemory(device, &allocation, nullptr, &buffer.memory));
        Check("vkBindBufferMemory", f.vkBindBufferMemory(device, buffer.buffer, buffer.memory, 0));
    }

    // Builds a pipeline from SPIR-V whose length is given in bytes, not in 32-bit words. The
    // pipeline layout must already exist.
    VkPipeline CreatePipeline(const uint32_t* code, size_t bytes)
    {
        VkShaderModuleCreateInfo moduleInfo = {};
        moduleInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
        moduleInfo.codeSize = bytes;
        moduleInfo.pCode = code;
        VkShaderModule shader = VK_NULL_HANDLE;
        Check("vkCreateShaderModule",
              f.vkCreateShaderModule(device, &moduleInfo, nullptr, &shader));
        VkComputePipelineCreateInfo info = {};
        info.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
        info.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
        info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
        info.stage.module = shader;
        info.stage.pName = "main";
        info.layout = pipelineLayout;
        VkPipeline pipeline = VK_NULL_HANDLE;
        // The result is held back rather than checked at once: the module is a local handle that
        // the destructor does not know, so it has to be destroyed before Check() can throw. A
        // finished pipeline no longer needs it.
        const VkResult created =
            f.vkCreateComputePipelines(device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
        f.vkDestroyShaderModule(device, shader, nullptr);
        Check("vkCreateComputePipelines", created);
        return pipeline;
    }

    // Both shaders share one descriptor set layout, one pipeline layout and one set, so Time() can
    // bind the same things whichever pipeline it is given.
    void CreatePipelines()
    {
        VkDescriptorSetLayoutBinding bindings[2] = {};
        for (uint32_t i = 0; i < 2; ++i)
        {
            bindings[i].binding = i;
            bindings[i].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
            bindings[i].descriptorCount = 1;
            bindings[i].stageFlags = VK_SHADER_STAGE_COMPUTE_BIT;
        }
        VkDescriptorSetLayoutCreateInfo setInfo = {};
        setInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
        setInfo.bindingCount = 2;
        setInfo.pBindings = bindings;
        Check("vkCreateDescriptorSetLayout",
              f.vkCreateDescriptorSetLayout(device, &setInfo, nullptr, &setLayout));
        // One 32-bit number for each dispatch: Gflops() passes the iterations in it, Bandwidth()
        // the elements to copy.
        VkPushConstantRange push = {VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof(uint32_t)};
        VkPipelineLayoutCreateInfo layoutInfo = {};
        layoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
        layoutInfo.setLayoutCount = 1;
        layoutInfo.pSetLayouts = &setLayout;
        layoutInfo.pushConstantRangeCount = 1;
        layoutInfo.pPushConstantRanges = &push;
        Check("vkCreatePipelineLayout",
              f.vkCreatePipelineLayout(device, &layoutInfo, nullptr, &pipelineLayout));
        computePipeline = CreatePipeline(ComputeSpirv, sizeof(ComputeSpirv));
        bandwidthPipeline = CreatePipeline(BandwidthSpirv, sizeof(BandwidthSpirv));

        // Just enough for the one set allocated below, with its two storage buffers.
        VkDescriptorPoolSize poolSize = {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 2};
        VkDescriptorPoolCreateInfo poolInfo = {};
        poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        poolInfo.maxSets = 1;
        poolInfo.poolSizeCount = 1;
        poolInfo.pPoolSizes = &poolSize;
        Check("vkCreateDescriptorPool",
              f.vkCreateDescriptorPool(device, &poolInfo, nullptr, &descriptorPool));
        VkDescriptorSetAllocateInfo allocation = {};
        allocation.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        allocation.descriptorPool = descriptorPool;
        allocation.descriptorSetCount = 1;
        allocation.pSetLayouts = &setLayout;
        Check("vkAllocateDescriptorSets", f.vkAllocateDescriptorSets(device, &allocation, &set));
        // The order gives the bindings: source is 0 and target is 1. Both buffers are bound over
        // their whole length, so a smaller copy is set by the push constant alone.
        VkDescriptorBufferInfo buffers[2] = {{source.buffer, 0, VK_WHOLE_SIZE},
                                             {target.buffer, 0, VK_WHOLE_SIZE}};
        VkWriteDescriptorSet writes[2] = {};
        for (uint32_t i = 0; i < 2; ++i)
        {
            writes[i].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
            writes[i].dstSet = set;
            writes[i].dstBinding = i;
            writes[i].descriptorCount = 1;
            writes[i].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
            writes[i].pBufferInfo = &buffers[i];
        }
        // Written once, before any command buffer binds the set, and not changed afterwards; a set
        // must not be updated while the device may be using it.
        f.vkUpdateDescriptorSets(device, 2, writes, 0, nullptr);
    }

    void CreateCommands(uint32_t queueFamily)
    {
        VkCommandPoolCreateInfo poolInfo = {};
        poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        poolInfo.queueFamilyIndex = queueFamily;
        Check("vkCreateCommandPool",
              f.vkCreateCommandPool(device, &poolInfo, nullptr, &commandPool));
        VkCommandBufferAllocateInfo allocation = {};
        allocation.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        allocation.commandPool = commandPool;
        allocation.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        allocation.commandBufferCount = 1;
        Check("vkAllocateCommandBuffers",
              f.vkAllocateCommandBuffers(device, &allocation, &commands));
        VkQueryPoolCreateInfo queryInfo = {};
        queryInfo.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO;
        queryInfo.queryType = VK_QUERY_TYPE_TIMESTAMP;
        queryInfo.queryCount = 2;
        Check("vkCreateQueryPool", f.vkCreateQueryPool(device, &queryInfo, nullptr, &queries));
    }

    // Writes both buffers once, while the devices are set up: a buffer never written may be
    // read from one page of zeros (a renderer on the processor maps its memory so), which no
    // copy of real data is, and the first writes to a renderer's memory are the system's page
    // faults, which are not the device's time.
    void FillBuffers()
    {
        BeginCommands();
        f.vkCmdFillBuffer(commands, source.buffer, 0, VK_WHOLE_SIZE, 0x3f800000u); // 1.0f
        f.vkCmdFillBuffer(commands, target.buffer, 0, VK_WHOLE_SIZE, 0);
        Barrier(VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT);
        Submit();
    }

    // Orders what came before (stage `after`, writes `written`) before the shaders that follow,
    // in these commands and in later submissions.
    void Barrier(VkPipelineStageFlags after, VkAccessFlags written)
    {
        VkMemoryBarrier barrier = {};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        barrier.srcAccessMask = written;
        barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
        f.vkCmdPipelineBarrier(commands, after, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, 0, 1,
                               &barrier, 0, nullptr, 0, nullptr);
    }

    void BeginCommands()
    {
        VkCommandBufferBeginInfo begin = {};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        Check("vkBeginCommandBuffer", f.vkBeginCommandBuffer(commands, &begin));
    }

    // Ends the commands, submits them and waits until the device has run them.
    void Submit()
    {
        Check("vkEndCommandBuffer", f.vkEndCommandBuffer(commands));
        VkSubmitInfo submit = {};
        submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &commands;
        Check("vkQueueSubmit", f.vkQueueSubmit(queue, 1, &submit, VK_NULL_HANDLE));
        Check("vkQueueWaitIdle", f.vkQueueWaitIdle(queue));
    }

    // Seconds one dispatch took by the device's clock, submitted on its own.
    double TimeOnce(VkPipeline pipeline, uint32_t push, uint32_t groups)
    {
        BeginCommands();
        f.vkCmdResetQueryPool(commands, queries, 0, 2);
        f.vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
        f.vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_COMPUTE, pipelineLayout, 0, 1,
                                  &set, 0, nullptr);
        f.vkCmdPushConstants(commands, pipelineLayout, VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof(push),
                             &push);
        f.vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, queries, 0);
        f.vkCmdDispatch(commands, groups, 1, 1);
        f.vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, queries, 1);
        Barrier(VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_ACCESS_SHADER_WRITE_BIT);
        Submit();
        uint64_t stamps[2] = {};
        Check("vkGetQueryPoolResults",
              f.vkGetQueryPoolResults(device, queries, 0, 2, sizeof(stamps), stamps,
                                      sizeof(uint64_t),
                                      VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT));
        return static_cast<double>(TimestampTicks(stamps[0], stamps[1], timestampBits)) *
               timestampPeriod * 1e-9;
    }

    // The fastest of `repetitions` dispatches: what else the device or its processors do at the
    // time only ever slows one. Each is submitted on its own, from the next processor in turn.
    // A renderer on the processor hands each of its workers a share of a dispatch as it starts;
    // where the system has put two of them on one processor, one does both shares while another
    // processor idles, and the dispatch takes twice as long. The system places the woken workers
    // by where they and the thread that wakes them last ran, so the placement held for whole
    // runs of dispatches. On two processors, submitted from one thread, half or more of the
    // dispatches took twice as long, and six runs in eighty had no faster one; submitted from
    // each processor in turn, about a fifth did, and no run of eighty had only those.
    double Fastest(VkPipeline pipeline, uint32_t push, uint32_t groups, int repetitions)
    {
        platform::ProcessorTurns turns;
        double fastest = 0;
        for (int i = 0; i < repetitions; ++i)
        {
            turns.Next();
            const double seconds = TimeOnce(pipeline, push, groups);
            fastest = i == 0 ? seconds : std::min(fastest, seconds);
        }
        return fastest;
    }

    const Functions& f;
    WorkloadScale scale;
    unsigned processors; // the usable processors, which a renderer on them shares work out to
    float timestampPeriod = 1;
    uint32_t timestampBits = 64;
    bool onProcessor = false; // a renderer on the processor, whose memory is this process's
    // The size of each of the two buffers, not of both together. Set in Prepare() before
    // CreateBuffer() reads it.
    uint64_t bufferBytes = 0;
    // The handles from here on start out null, and the destructor relies on that to tell what was
    // made.
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    Buffer source;
    Buffer target;
    VkDescriptorSetLayout setLayout = VK_NULL_HANDLE;
    VkPipelineLayout pipelineLayout = VK_NULL_HANDLE;
    VkPipeline computePipeline = VK_NULL_HANDLE;
    VkPipeline bandwidthPipeline = VK_NULL_HANDLE;
    VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
    VkCommandPool commandPool = VK_NULL_HANDLE;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    VkQueryPool queries = VK_NULL_HANDLE;
};

// Joins the reason onto a fixed opening, so an exception's text should read as the rest of a
// sentence and carry no full stop of its own.
std::string NotBenchmarked(const std::string& device, const std::exception& failure)
{
    return vek::FormatString("The Vulkan device %s was not benchmarked: %s.", device.c_str(),
                             failure.what())
        .c_str();
}

} // namespace

GpuListing MeasureVulkanDevices(const char* loaderFile, WorkloadScale scale, unsigned processors,
                                PhaseClock* phases, const std::function<void()>& beforeTiming)
{
    GpuListing listing;
    Probes::VulkanLoader loader(loaderFile);
    const VkInstance instance = loader.CreateInstance();
    phases->Lap("Vulkan instance");
    if (instance == VK_NULL_HANDLE)
    {
        listing.problems.push_back(loader.Problem() + " The GPU figures are left out.");
        return listing;
    }
    const Functions f(loader);
    if (!f.Complete())
    {
        listing.problems.push_back(
            vek::FormatString("The Vulkan loader %s lacks an entry point the GPU benchmark "
                              "needs; the GPU figures are left out.",
                              loaderFile)
                .c_str());
        return listing;
    }
    uint32_t count = 0;
    std::vector<VkPhysicalDevice> devices;
    VkResult listed = f.vkEnumeratePhysicalDevices(instance, &count, nullptr);
    if (listed == VK_SUCCESS)
    {
        devices.resize(count);
        listed = f.vkEnumeratePhysicalDevices(instance, &count, devices.data());
    }
    if (listed != VK_SUCCESS && listed != VK_INCOMPLETE)
    {
        count = 0;
    }
    // Every device is set up before any is timed, so that the set-up can run beside other work.
    std::vector<std::unique_ptr<DeviceBench>> benches;
    std::vector<GpuFigures> prepared; // who each bench's device is
    for (uint32_t i = 0; i < count; ++i)
    {
        VkPhysicalDeviceProperties properties;
        f.vkGetPhysicalDeviceProperties(devices[i], &properties);
        auto bench = std::make_unique<DeviceBench>(f, scale, processors);
        try
        {
            bench->Prepare(devices[i]);
            benches.push_back(std::move(bench));
            GpuFigures& device = prepared.emplace_back();
            device.name = properties.deviceName;
            device.vendorId = properties.vendorID;
            device.deviceId = properties.deviceID;
            device.pciSlot = Display::VulkanPciSlot(loader, devices[i]);
        }
        catch (const std::exception& failure)
        {
            listing.problems.push_back(NotBenchmarked(properties.deviceName, failure));
        }
        phases->Lap(std::string(properties.deviceName) + " set-up");
    }
    beforeTiming();
    phases->Lap("waiting for its turn");
    for (size_t i = 0; i < benches.size(); ++i)
    {
        GpuFigures figures = prepared[i];
        try
        {
            figures.compute = benches[i]->Gflops();
            phases->Lap(figures.name + " compute");
            figures.bandwidth = benches[i]->Bandwidth();
            phases->Lap(figures.name + " bandwidth");
            listing.gpus.push_back(figures);
        }
        catch (const std::exception& failure)
        {
            listing.problems.push_back(NotBenchmarked(figures.name, failure));
        }
    }
    benches.clear();
    return listing;
}

} // namespace Perf
