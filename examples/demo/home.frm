<TITLE VALUE="Demo application">

 <LINK NAME="entry" VALUE="New order" W="120" URL="!entry.frm"/>

 <LINK NAME="clock" VALUE="Timer" W="120" URL="!clock.frm"/>

 <LINK NAME="controls" VALUE="Every control" W="120" URL="!controls.frm"/>

 <LINK NAME="config" VALUE="Configure" W="120" URL="?A"/>

 <LINK NAME="popups" VALUE="Pop-ups" W="120" URL="!popups.frm"/>

 <LINK NAME="stock" VALUE="Stock" W="120" URL="!stock.frm"/>
