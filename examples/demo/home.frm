<TITLE VALUE="Demo application">

 <LINK NAME="entry" VALUE="New order" W="105" URL="!entry.frm"/> <LINK NAME="clock" VALUE="Timer" W="105" URL="!clock.frm"/>

 <LINK NAME="controls" VALUE="Every control" W="105" URL="!controls.frm"/> <LINK NAME="config" VALUE="Configure" W="105" URL="?A"/>

 <LINK NAME="popups" VALUE="Pop-ups" W="105" URL="!popups.frm"/> <LINK NAME="stock" VALUE="Stock" W="105" URL="!stock.frm"/>

 <LINK NAME="lists" VALUE="Lists" W="105" URL="!lists.frm"/> <LINK NAME="widgets" VALUE="Widgets" W="105" URL="!widgets.frm"/>

 <LINK NAME="sprites" VALUE="Sprites" W="105" URL="!sprites.frm"/> <LINK NAME="keyboard" VALUE="Keyboard" W="105" URL="!keyboard.frm"/>
<!-- Each of the last four links opens the page of its own name: journals tap them where they stand -->
