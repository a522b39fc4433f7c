/*
 * Supplies the Chinese wording for scenery, breeds, interface labels and the sentence about a run.
 * The override passes its lists to the filling functions of Textos and then sets fraseTwitter,
 * after which readers reach the texts by key alone. The characters stand directly in the string
 * literals, so the encoding the file is saved in has to survive an edit.
 */
#include "game/localization/textos_chines.h"

namespace game {

// Nothing is returned: the result is the state left in the Textos base, from which ObterTexto
// answers later.
void TextosChines::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  PreencherCenarios({
      {N::BAIRRO, "邻里"},
      {N::PARQUE, "公园"},
      {N::HALLOWEEN, "万圣节"},
      {N::NATAL, "北极"},
  });

  // Several rows share a line here, so look for a code across the columns when adding or changing
  // a breed.
  PreencherRacas({
      {A::AN001, "西伯利亚雪橇犬"}, {A::AN002, "比格犬"},     {A::AN003, "柯基犬"},
      {A::AN004, "秋田"},           {A::AN005, "德国牧羊犬"}, {A::AN006, "巴西梗"},
      {A::AN007, "波斯语"},         {A::AN008, "连体"},       {A::AN009, "斯芬克斯"},
      {A::AN011, "小精灵鲍勃"},     {A::AN012, "萨凡纳"},     {A::AN013, "俄罗斯蓝"},
      {A::AN014, "芬内克"},         {A::AN015, "红狐"},       {A::AN016, "白狐"},
      {A::AN024, "圣伯纳德"},       {A::AN025, "哈巴狗"},     {A::AN027, "土耳其安哥拉猫"},
      {A::AN028, "焦糖杂种狗"},
  });

  // In the two key-binding messages [acao] stands in the middle of the sentence, as in
  // "已与[acao]交换", while the other tables end with it. Whatever fills it has to replace the mark in
  // place and cannot simply append the action's name.
  PreencherChaves({
      {C::SIM, "是"},
      {C::NAO, "不"},
      {C::CONFIRMA, "确认"},
      {C::CANCELA, "取消"},
      {C::AUDIO, "音讯"},
      {C::VIBRAR, "震动"},
      {C::NOTIFICACOES, "通知事项"},
      {C::JOGAR_DE_NOVO, "再玩一次"},
      {C::CONTINUAR, "继续"},
      {C::PAUSAR, "暂停"},
      {C::PERSONAGENS, "性格"},
      {C::JOGAR, "玩"},
      {C::OPCOES, "选项"},
      {C::CREDITOS, "点数"},
      {C::LOJA, "商店"},
      {C::VOLTAR, "返回"},
      {C::SELECIONAR, "选择"},
      {C::DESBLOQUEAR, "解锁"},
      {C::ADQUIRIR_MAIS, "获取更多"},
      {C::DISTANCIA, "距离"},
      {C::VOLTAR_P_MENU, "返回菜单"},
      {C::RECOMECAR, "重新开始"},
      {C::JOGO_EM_PAUSA, "游戏暂停"},
      {C::MOEDAS, "硬币"},
      {C::MELHOR_DISTANCIA, "最佳距离"},
      {C::MOEDAS_COLETADAS, "收集硬币"},
      {C::MOEDAS_GANHAS, "收到硬币"},
      {C::VER_ANUNCIO, "看视频"},
      {C::NOVO, "新"},
      {C::MOEDAS_TOTAIS, "硬币总数"},
      {C::CAES, "小狗"},
      {C::GATOS, "猫"},
      {C::DESBLOQUEAR_ESPECIE, "解锁物种"},
      {C::ENTRAR_GOOGLE, "使用谷歌登录"},
      {C::MSG_DESBLOQUEAR, "你确认吗？"},
      {C::CONTINUAR_CORRENDO, "继续？"},
      {C::PULAR, "跳"},
      {C::DESCONECTAR, "断开"},
      {C::OSSOS, "骨头"},
      {C::NOVELOS, "绞线"},
      {C::PF_AGUARDE, "请耐心等待..."},
      {C::TXT_COMPARTILHAR_JOGO, "看看这个游戏！ 它有可爱的小狗和小猫。 闪爪，免费下载："},
      {C::MOVIMENTAR, "移动"},
      {C::NIVEIS, "等级"},
      {C::NOVO_RECORDE, "新纪录"},
      {C::MAIS_JOGOS, "更多游戏"},
      {C::ITENS_GRATIS, "免费物品"},
      {C::TXT_SEM_ADS, "返回"},
      {C::TXT_NOMEAR_ANIMAIS, "给我一个名字？"},
      {C::SEM_NOME, "未命名"},
      {C::FECHAR, "退出"},
      {C::UVAS, "葡萄"},
      {C::RAPOSAS, "狐狸"},
      {C::ACESSIBILIDADE, "无障碍"},
      {C::MOVIMENTO_REDUZIDO, "减少动态效果"},
      {C::ALTO_CONTRASTE, "高对比度界面"},
      {C::TEXTO_AMPLIADO, "更大的文字"},
      {C::TECLAS, "按键"},
      {C::VIRAR_ESQUERDA, "向左"},
      {C::VIRAR_DIREITA, "向右"},
      {C::PRESSIONE_TECLA, "请按一个键…（Esc 取消）"},
      {C::RESTAURAR_PADROES, "恢复默认"},
      {C::TECLA_TROCADA, "已与[acao]交换"},
      {C::TECLA_EM_USO, "已被[acao]占用"},
  });

  // Here [loja] comes before [distancia], the reverse of the other languages, so the marks have to
  // be matched by name and not by order.
  fraseTwitter = "我刚刚从[loja]上的#闪爪孩子们逃脱了[distancia]米，";
}

}  // namespace game
