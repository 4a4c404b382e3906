#include "kolm/p2p/port_block.h"

namespace kolm {
SocketError PortBlock::Open()
{
    for (const SocketError error :
         {transponder.OpenUdp(), transponder.SetRecvBufferSize(kPulseBuffer), tempester.OpenUdp(),
          tempester.EnableBroadcast(), communicator.OpenTcp(), fileTransfer.OpenUdp(), synchro.OpenTcp()}) {
        if (error)
            return error;
    }
    return kSocketOk;
}

bool PortBlock::Bind(PeerAddress own)
{
    // A socket that is bound to the interface's address would hear no broadcasts. The clock is served on every
    // address of the host.
    const PeerAddress anywhere{kAnyAddress, own.offset};
    return !transponder.Bind(anywhere.At(Port::Transponder)) && !tempester.Bind(own.At(Port::Tempester)) &&
           !fileTransfer.Bind(own.At(Port::FileTransfer)) &&
           !communicator.Bind(own.At(Port::Communicator), /*reuse=*/true) && !communicator.Listen() &&
           !synchro.Bind(anywhere.At(Port::Synchro), /*reuse=*/true) && !synchro.Listen(kSynchroBacklog);
}

}  // namespace kolm
