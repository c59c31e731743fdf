// The cargo-management contracts served by an independent SOAP stack (the npm
// "soap" package) on the loopback interface, from the WSDL files our
// generator wrote. Each handler answers from what the stack parsed out of our
// request, so both sides must agree on the wire.
//
//   node peer_server.js <schema dir> <folder holding node_modules/soap>
// prints "PORT <n>" once listening on 127.0.0.1.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const soap = require(path.join(process.argv[3], 'node_modules', 'soap'));

const schemaDir = process.argv[2];
const wsdl = (unit, iface) => fs.readFileSync(path.join(schemaDir, unit, iface + '.wsdl'), 'utf8');
const action = (req) => String(req.headers.soapaction || '').replace(/^"|"$/g, '');
const list = (v) => (v === undefined || v === null ? [] : Array.isArray(v) ? v : [v]);
const envelope = (mensagem, objeto) => ({
  CodigoMensagem: 200,
  DataRetorno: '17/12/2026 11:00:00',
  Mensagem: mensagem,
  Objeto: objeto,
  Status: true,
});

const services = [
  {
    path: '/cargas', unit: 'WSCargas', iface: 'ICargas',
    ops: {
      AdicionarCarga(args, req) {
        const c = args.cargaIntegracao || {};
        const motoristas = list(c.Motoristas && c.Motoristas.Motorista)
          .map((m) => m.Nome + (m.DadosBancarios ? ':' + m.DadosBancarios.TipoContaBanco : ''));
        const dias = list(c.DiasRestricaoEntrega && c.DiasRestricaoEntrega.DiaSemana);
        const remetente = (c.Remetente && c.Remetente.CPFCNPJ) || '';
        return {
          AdicionarCargaResult: envelope([c.NumeroCarga, motoristas.join(','), dias.join(','), remetente, action(req)].join('|'),
                                         { protocoloIntegracaoCarga: Number(c.ProtocoloCarga) + 1, protocoloIntegracaoPedido: 88 }),
        };
      },
    },
  },
  {
    path: '/cte', unit: 'WSCTe', iface: 'ICTe',
    ops: {
      BuscarCTePorProtocolo(args, req) {
        return {
          BuscarCTePorProtocoloResult: envelope([args.tipoDocumentoRetorno, action(req)].join('|'), {
            CFOP: Number(args.protocoloCTe),
            Chave: '35261211222333000181570010000001231000001234',
            Containeres: { Container: [{ Numero: 'MSCU1234565' }, { Numero: 'TGHU7654321' }] },
          }),
        };
      },
    },
  },
  {
    path: '/nfe', unit: 'WSNFe', iface: 'INFe',
    ops: {
      IntegrarNotasFiscais(args, req) {
        const tokens = list(args.TokensXMLNotasFiscais && args.TokensXMLNotasFiscais.TokenNF).map((t) => t.Token);
        const p = args.protocolo || {};
        return {
          IntegrarNotasFiscaisResult: envelope([p.protocoloIntegracaoCarga, tokens.join(','), action(req)].join('|'), true),
        };
      },
    },
  },
  {
    path: '/mdfe', unit: 'WSMDFe', iface: 'IMDFe',
    ops: {
      SolicitarEmissaoMDFe(args, req) {
        const m = args.mdfeManual || {};
        const cargas = list(m.ProtocolosDasCargas && m.ProtocolosDasCargas.int).map(Number);
        const placa = (m.Veiculo && m.Veiculo.Placa) || '';
        return {
          SolicitarEmissaoMDFeResult: envelope([placa, action(req)].join('|'),
                                               { protocoloMDFeManual: cargas.reduce((a, b) => a + b, 0) }),
        };
      },
    },
  },
];

const server = http.createServer();
for (const s of services) {
  const impl = {};
  for (const [name, fn] of Object.entries(s.ops))
    impl[name] = (args, callback, headers, req) => fn(args, req);
  soap.listen(server, s.path, { [s.iface + 'Service']: { [s.iface + 'Port']: impl } }, wsdl(s.unit, s.iface));
}
server.listen(0, '127.0.0.1', () => {
  process.stdout.write('PORT ' + server.address().port + '\n');
});
